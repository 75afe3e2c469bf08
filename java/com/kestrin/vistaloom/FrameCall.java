package com.kestrin.vistaloom;

/**
 * One raw native call on a frame of an {@link ImagePool}, made by the pool's own methods and by a
 * {@link Processor}'s per-frame calls. {@link ImagePool#onFrame} is the one place that makes it: it
 * locks the processor's handle open, if a processor makes the call, then takes the frame's monitor
 * (see {@link FrameLocks} for the order), then locks the pool's handle open, runs the call, and
 * lets go in the reverse order. Each call is a constant lambda that captures nothing, so that no
 * call allocates for it.
 *
 * <p>The slots: {@code processorHandle} and {@code processor} are the processor's handle and the
 * processor that makes the call, or 0 and null for the pool's own calls; {@code poolHandle}, {@code
 * pool} and {@code index} the pool's handle, the pool and the frame. The call passes each wrapper
 * it gets to the native method next to its handle, which keeps the wrapper reachable, and so its
 * native object alive, until that method returns. The call's own arguments follow: its objects in
 * {@code object1} to {@code object4} and its ints in {@code int1} to {@code int5}, each group in
 * the order the native method takes them (or takes what is read from them); a flag goes as 1 or 0,
 * and the slots a call leaves over hold null or 0. A lambda names each slot it reads after what it
 * holds, and leaves the others their slot names. What the call returns, if anything, fits in the
 * long.
 */
interface FrameCall<A, B, C, D> {
  long run(long processorHandle, Processor processor, long poolHandle, ImagePool pool, int index,
      A object1, B object2, C object3, D object4, int int1, int int2, int int3, int int4, int int5);
}
