// What the Java API returns, and hands to a loader, is never null, so Kotlin calls checking it
// unnecessary. A line that ends in "// warning: TEXT" must get one diagnostic from kotlinc, a
// warning with TEXT in its message; every other line must get none. Without the annotations these
// would be platform types, which take the same checks silently.
import com.kestrin.vistaloom.CircleOptions
import com.kestrin.vistaloom.Framing
import com.kestrin.vistaloom.LineOptions
import com.kestrin.vistaloom.NativeLibraries
import com.kestrin.vistaloom.ViewMapping

fun results(mapping: ViewMapping) {
    Framing.of(0, 0, 4, 4, 90, false)!!.cropX() // warning: unnecessary non-null assertion (!!) on a non-null receiver of type @NotNull Framing
    Framing.rotated(180)?.rotationDegrees() // warning: unnecessary safe call on a non-null receiver of type @NotNull Framing
    Framing.WHOLE_FRAME!!.withMirror(true) // warning: unnecessary non-null assertion (!!) on a non-null receiver of type @NotNull Framing
    Framing.WHOLE_FRAME.withCrop(0, 0, 2, 2).withRotation(270).withWholeFrame()
    LineOptions.builder()!!.minLength(80.0) // warning: unnecessary non-null assertion (!!) on a non-null receiver of type @NotNull LineOptions.Builder
    LineOptions.DEFAULTS.toBuilder()?.build() // warning: unnecessary safe call on a non-null receiver of type @NotNull LineOptions.Builder
    LineOptions.DEFAULTS.scale()?.name // warning: unnecessary safe call on a non-null receiver of type @NotNull WorkingScale
    CircleOptions.DEFAULTS.minDistance()?.isPresent // warning: unnecessary safe call on a non-null receiver of type @NotNull OptionalDouble
    CircleOptions.builder().build()!!.scale() // warning: unnecessary non-null assertion (!!) on a non-null receiver of type @NotNull CircleOptions
    CircleOptions.DEFAULTS.toBuilder().radii(4.0, 9.0).build().minDistance().isPresent
    mapping.values()!!.size // warning: unnecessary non-null assertion (!!) on a non-null receiver of type FloatArray
    mapping.scaleType()?.name // warning: unnecessary safe call on a non-null receiver of type @NotNull ViewMapping.ScaleType
    mapping.toString()?.length // warning: unnecessary safe call on a non-null receiver of type @NotNull String
    mapping.values(FloatArray(9)).size + mapping.toString().length
    NativeLibraries.setLoader { name -> System.loadLibrary(name ?: "none") } // warning: elvis operator (?:) always returns the left operand of non-nullable type @NotNull String
}
