// Where the Java API may give null, and where it refuses one. A line that ends in
// "// error: TEXT" must get one diagnostic from kotlinc, an error with TEXT in its message; every
// other line must get none. The unmarked lines make the same calls with the null handled, so a
// refusal can come from nothing but the null.
import com.kestrin.vistaloom.Framing
import com.kestrin.vistaloom.ImagePool
import com.kestrin.vistaloom.LineOptions
import com.kestrin.vistaloom.NativeLibraries
import com.kestrin.vistaloom.Processor
import com.kestrin.vistaloom.ViewMapping
import com.kestrin.vistaloom.WorkingScale
import java.nio.ByteBuffer
import java.nio.IntBuffer

// A frame the pool does not hold comes back as null.
@Suppress("UNUSED_VARIABLE")
fun copies(pool: ImagePool) {
    val g: ByteArray = pool.readGrey(9) // error: inferred type is ByteArray? but ByteArray was expected
    val c: ByteArray = pool.readColour(9) // error: inferred type is ByteArray? but ByteArray was expected
    val n = pool.readGrey(9).size // error: only safe (?.) or non-null asserted (!!.) calls are allowed on a nullable receiver of type ByteArray?
    val greyOrNone: ByteArray? = pool.readGrey(9)
    val colourOrEmpty: ByteArray = pool.readColour(9) ?: ByteArray(0)
    val size = pool.readGrey(9)?.size ?: 0
}

// Null is refused where the library would throw NullPointerException.
fun arguments(processor: Processor, pool: ImagePool, framing: Framing?, y: ByteBuffer, rgba: ByteBuffer,
    dst: IntBuffer) {
    processor.processImage(0, null, Processor.DETECT_CANNY) // error: null can not be a value of a non-null type @NotNull ImagePool
    processor.processImage(0, pool, Processor.DETECT_CANNY)
    processor.findLines(0, pool, framing, LineOptions.DEFAULTS, dst) // error: inferred type is Framing? but @NotNull Framing was expected
    processor.findLines(0, pool, framing ?: Framing.WHOLE_FRAME, LineOptions.DEFAULTS, dst)
    processor.findLines(8, 8, null, 8, Framing.WHOLE_FRAME, LineOptions.DEFAULTS, dst) // error: null can not be a value of a non-null type @NotNull ByteBuffer
    processor.findLines(8, 8, y, 8, Framing.WHOLE_FRAME, LineOptions.DEFAULTS, dst)
    pool.readRgba(0, null, 16, 0) // error: null can not be a value of a non-null type @NotNull ByteBuffer
    pool.readRgba(0, rgba, 16, 0)
    pool.readRgba(0, rgba, 16, framing) // error: inferred type is Framing? but @NotNull Framing was expected
    pool.readRgba(0, rgba, 16, framing ?: Framing.rotated(90))
    LineOptions.builder().scale(null) // error: null can not be a value of a non-null type @NotNull WorkingScale
    LineOptions.builder().scale(WorkingScale.FULL)
    ViewMapping.of(4, 3, 8, 6, null, false) // error: null can not be a value of a non-null type @NotNull ViewMapping.ScaleType
    ViewMapping.of(4, 3, 8, 6, ViewMapping.ScaleType.FIT_CENTER, false)
    NativeLibraries.setLoader(null) // error: null can not be a value of a non-null type @NotNull NativeLibraries.Loader
    NativeLibraries.setLoader { name -> System.loadLibrary(name) }
}
