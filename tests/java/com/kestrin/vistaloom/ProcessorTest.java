package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.jni.vistaloomJNI;
import com.kestrin.vistaloom.testing.NativeTestSupport;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

class ProcessorTest {
  private static final int WIDTH = 160;
  private static final int HEIGHT = 120;
  private static final int INDEX = 4;

  private ImagePool pool;
  private Processor processor;
  private byte[] nv21;

  @BeforeEach
  void storeFrame() {
    pool = new ImagePool();
    processor = new Processor();
    nv21 = TestScenes.texturedNV21(WIDTH, HEIGHT, 1);
    pool.addNV21Frame(INDEX, nv21, WIDTH, HEIGHT);
  }

  @AfterEach
  void close() {
    processor.close();
    pool.close();
  }

  private void assertFrameUnchanged() {
    assertArrayEquals(TestScenes.yPlane(nv21, WIDTH, HEIGHT), pool.readGrey(INDEX));
    assertArrayEquals(NativeTestSupport.nv21ToBgr(nv21, WIDTH, HEIGHT), pool.readColour(INDEX));
  }

  @Test
  void constantsMatchTheNativeLibrary() {
    assertEquals(0, vistaloomJNI.DETECT_CANNY_get());
    assertEquals(1, vistaloomJNI.DETECT_HOUGH_LINES_get());
    assertEquals(2, vistaloomJNI.DETECT_HOUGH_CIRCLES_get());
    assertEquals(0, Processor.DETECT_CANNY);
    assertEquals(1, Processor.DETECT_HOUGH_LINES);
    assertEquals(2, Processor.DETECT_HOUGH_CIRCLES);
    assertEquals(vistaloomJNI.DETECT_CANNY_get(), Processor.DETECT_CANNY);
    assertEquals(vistaloomJNI.DETECT_HOUGH_LINES_get(), Processor.DETECT_HOUGH_LINES);
    assertEquals(vistaloomJNI.DETECT_HOUGH_CIRCLES_get(), Processor.DETECT_HOUGH_CIRCLES);
    assertEquals("lines", pipelineName(vistaloomJNI.DETECT_HOUGH_LINES_get()));
  }

  /** Compiles only while the feature types are compile-time constants, as case labels must be. */
  private static String pipelineName(int featureType) {
    switch (featureType) {
      case Processor.DETECT_CANNY:
        return "edges";
      case Processor.DETECT_HOUGH_LINES:
        return "lines";
      case Processor.DETECT_HOUGH_CIRCLES:
        return "circles";
      default:
        return "none";
    }
  }

  @Test
  void rawHandlesAreDistinctAndDeleteOfZeroIsHarmless() {
    long first = vistaloomJNI.new_Processor();
    long second = vistaloomJNI.new_Processor();
    assertNotEquals(0, first);
    assertNotEquals(0, second);
    assertNotEquals(first, second);
    if ("32".equals(System.getProperty("sun.arch.data.model"))) {
      assertEquals(0, first >>> 32);
      assertEquals(0, second >>> 32);
    }
    vistaloomJNI.delete_Processor(first);
    vistaloomJNI.delete_Processor(second);
    vistaloomJNI.delete_Processor(0);
  }

  @Test
  void edgeViewLandsInBothImagesOfThePoolFrame() {
    processor.processImage(INDEX, pool, Processor.DETECT_CANNY);

    byte[] edges = NativeTestSupport.canny(
        TestScenes.yPlane(nv21, WIDTH, HEIGHT), WIDTH, HEIGHT, 10, 100, 3, false);
    assertTrue(countNonZero(edges) > 100, "the scene must have edges to find");
    assertArrayEquals(edges, pool.readGrey(INDEX));
    assertArrayEquals(TestScenes.greyToBgr(edges), pool.readColour(INDEX));
  }

  @ParameterizedTest
  @ValueSource(ints = {3, -1, 7})
  void otherFeatureTypesLeaveTheFrameUnchanged(int featureType) {
    processor.processImage(INDEX, pool, featureType);
    assertFrameUnchanged();
  }

  @Test
  void missingFrameIsIgnored() {
    processor.processImage(INDEX + 1, pool, Processor.DETECT_CANNY);
    assertFrameUnchanged();
    assertFalse(pool.contains(INDEX + 1));
  }

  @Test
  void zeroHandlesThrowNullPointerExceptionAndTouchNothing() {
    long poolHandle = pool.acquireHandle();
    try {
      long processorHandle = vistaloomJNI.new_Processor();
      try {
        assertThrows(NullPointerException.class,
            () -> vistaloomJNI.Processor_processImage(0, null, INDEX, poolHandle, pool, 0));
        assertThrows(NullPointerException.class,
            () -> vistaloomJNI.Processor_processImage(processorHandle, null, INDEX, 0, null, 0));
      } finally {
        vistaloomJNI.delete_Processor(processorHandle);
      }
    } finally {
      pool.releaseHandle();
    }
    assertFrameUnchanged();
  }

  // The pool refuses a frame no pipeline could write in place (the frame rule of image_pool.h) as
  // it is stored, so that processing never meets one: the frame under the index stays as it was.
  @Test
  void unsupportedFrameIsRejectedUntouched() {
    long poolHandle = pool.acquireHandle();
    IllegalArgumentException e;
    try {
      e = assertThrows(IllegalArgumentException.class,
          ()
              -> NativeTestSupport.putFrame(poolHandle, INDEX, HEIGHT, WIDTH,
                  NativeTestSupport.CV_8UC1, HEIGHT, WIDTH, NativeTestSupport.CV_8UC4));
    } finally {
      pool.releaseHandle();
    }
    assertTrue(e.getMessage().contains("expected a grey CV_8UC1 image and a colour CV_8UC3"),
        e.getMessage());
    assertTrue(e.getMessage().contains("found grey CV_8UC1 160x120 and colour CV_8UC4 160x120"),
        e.getMessage());
    assertFrameUnchanged();
  }

  @Test
  void nativeErrorsBecomeJavaExceptions() {
    RuntimeException opencv =
        assertThrows(RuntimeException.class, NativeTestSupport::raiseOpenCvError);
    assertEquals(RuntimeException.class, opencv.getClass());
    assertTrue(opencv.getMessage().contains("OpenCV"), opencv.getMessage());
    assertThrows(OutOfMemoryError.class, NativeTestSupport::raiseBadAlloc);
    // The VM is still healthy and the library still works after both.
    processor.processImage(INDEX, pool, Processor.DETECT_CANNY);
  }

  @Test
  void closeIsIdempotentAndUseAfterCloseIsAnError() {
    Processor closed = new Processor();
    closed.close();
    closed.close();
    assertTrue(closed.isClosed());
    assertThrows(IllegalStateException.class, () -> closed.processImage(INDEX, pool, 0));

    ImagePool closedPool = new ImagePool();
    closedPool.close();
    assertThrows(IllegalStateException.class, () -> processor.processImage(INDEX, closedPool, 0));
    assertThrows(NullPointerException.class, () -> processor.processImage(INDEX, null, 0));
  }

  /**
   * Processing goes through the pool's frame calls as a constant lambda; one that captured its
   * arguments would allocate on every call, which the reads' and the finds' tests would not see.
   */
  @Test
  void processingAllocatesNoJavaMemory() {
    // A small frame, so that the calls stay quick under emulation; one that is missing as well.
    pool.addNV21Frame(INDEX + 1, TestScenes.texturedNV21(64, 48, 2), 64, 48);
    int[][] calls = {{INDEX + 1, Processor.DETECT_HOUGH_LINES},
        {INDEX + 1, Processor.DETECT_HOUGH_CIRCLES}, {INDEX + 1, Processor.DETECT_CANNY},
        {INDEX + 2, Processor.DETECT_CANNY}};
    String[] names = new String[calls.length];
    Allocations.Call[] counted = new Allocations.Call[calls.length];
    for (int c = 0; c < calls.length; c++) {
      int index = calls[c][0];
      int featureType = calls[c][1];
      names[c] = "frame " + index + ", feature type " + featureType;
      counted[c] = () -> processor.processImage(index, pool, featureType);
    }
    Allocations.assertNone(names, counted);
  }

  private static int countNonZero(byte[] bytes) {
    int count = 0;
    for (byte b : bytes) {
      if (b != 0) {
        count++;
      }
    }
    return count;
  }
}
