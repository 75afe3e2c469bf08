import android.widget.ImageView;
import androidx.camera.core.ImageAnalysis;
import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.Processor;
import java.util.concurrent.Executor;

/**
 * What the documentation's Java examples take as given: the objects and values the app around
 * them holds. Every example is compiled as a subclass, so a name used here but never declared by
 * the example still resolves, and one the example declares itself shadows it.
 */
abstract class ExampleContext {
  ImagePool pool;
  Processor processor;
  /** An NV21 preview frame, as Camera.PreviewCallback delivers it. */
  byte[] previewBytes;

  int width;
  int height;
  /** How far the camera's frames are turned: CameraX's ImageInfo.getRotationDegrees(). */
  int rotationDegrees;

  ImageView imageView;

  /** CameraX's analysis use case, and the single-thread executor its analyzer runs on. */
  ImageAnalysis imageAnalysis;
  Executor analyzerExecutor;

  /** A folder the app keeps its native libraries in. */
  String libraryDir;
}
