import android.graphics.ImageFormat;
import android.graphics.PixelFormat;
import android.graphics.Rect;
import android.media.Image;
import androidx.camera.core.ImageInfo;
import androidx.camera.core.ImageProxy;
import java.nio.ByteBuffer;
import java.util.Arrays;

/**
 * Camera images as CameraX and Camera2 deliver them, made from a grey picture: YUV_420_888 with a
 * padded Y plane and interleaved chroma (pixel stride 2), or CameraX's RGBA_8888, one plane of R,
 * G, B, A with pixel stride 4 and padded rows. Every buffer is direct, as a camera's is, and its
 * padding holds bytes unlike any pixel. A closed image refuses every call but close(), as a real
 * one does.
 */
final class FakeImages {
  private static final int Y_PADDING = 24;
  private static final int RGBA_PADDING = 40;
  private static final byte PADDING = (byte) 255;

  private FakeImages() {}

  /** One plane: its bytes, its row stride and its pixel stride. */
  static final class Plane implements ImageProxy.PlaneProxy {
    private final ByteBuffer buffer;
    private final int rowStride;
    private final int pixelStride;

    Plane(ByteBuffer buffer, int rowStride, int pixelStride) {
      this.buffer = buffer;
      this.rowStride = rowStride;
      this.pixelStride = pixelStride;
    }

    @Override
    public int getRowStride() {
      return rowStride;
    }

    @Override
    public int getPixelStride() {
      return pixelStride;
    }

    @Override
    public ByteBuffer getBuffer() {
      return buffer;
    }
  }

  /** The planes of grey (width x height samples, row by row) in the given format. */
  static Plane[] planes(byte[] grey, int width, int height, int format) {
    if (format == PixelFormat.RGBA_8888) {
      int rowStride = 4 * width + RGBA_PADDING;
      ByteBuffer rgba = filled((height - 1) * rowStride + 4 * width);
      for (int row = 0; row < height; row++) {
        for (int col = 0; col < width; col++) {
          int at = row * rowStride + 4 * col;
          byte g = grey[row * width + col];
          rgba.put(at, g).put(at + 1, g).put(at + 2, g).put(at + 3, (byte) 255);
        }
      }
      return new Plane[] {new Plane(rgba, rowStride, 4)};
    }
    int rowStride = width + Y_PADDING;
    ByteBuffer y = filled((height - 1) * rowStride + width);
    for (int row = 0; row < height; row++) {
      y.position(row * rowStride);
      y.put(grey, row * width, width);
    }
    y.clear();
    // V and U one byte apart in one block of memory, neutral chroma.
    ByteBuffer chroma = ByteBuffer.allocateDirect((height / 2 - 1) * rowStride + width);
    for (int i = 0; i < chroma.capacity(); i++) {
      chroma.put(i, (byte) 128);
    }
    ByteBuffer v = chroma.duplicate();
    chroma.position(1);
    ByteBuffer u = chroma.slice();
    return new Plane[] {
        new Plane(y, rowStride, 1), new Plane(u, rowStride, 2), new Plane(v, rowStride, 2)};
  }

  private static ByteBuffer filled(int size) {
    ByteBuffer buffer = ByteBuffer.allocateDirect(size);
    byte[] padding = new byte[size];
    Arrays.fill(padding, PADDING);
    buffer.put(padding).clear();
    return buffer;
  }

  /** CameraX's image: the planes, the crop rectangle and the rotation its ImageInfo reports. */
  static final class Proxy implements ImageProxy {
    private final int width;
    private final int height;
    private final int format;
    private final Plane[] planes;
    private final int rotationDegrees;
    private Rect crop;
    private final OpenState state = new OpenState();

    Proxy(byte[] grey, int width, int height, int format, Rect crop, int rotationDegrees) {
      this.width = width;
      this.height = height;
      this.format = format;
      this.planes = planes(grey, width, height, format);
      this.crop = crop;
      this.rotationDegrees = rotationDegrees;
    }

    boolean isClosed() {
      return state.closed;
    }

    private void open() {
      state.check();
    }

    @Override
    public void close() {
      state.closed = true;
    }

    @Override
    public Rect getCropRect() {
      open();
      return new Rect(crop.left, crop.top, crop.right, crop.bottom);
    }

    @Override
    public void setCropRect(Rect rect) {
      open();
      crop = new Rect(rect.left, rect.top, rect.right, rect.bottom);
    }

    @Override
    public int getFormat() {
      open();
      return format;
    }

    @Override
    public int getWidth() {
      open();
      return width;
    }

    @Override
    public int getHeight() {
      open();
      return height;
    }

    @Override
    public ImageProxy.PlaneProxy[] getPlanes() {
      open();
      return planes.clone();
    }

    @Override
    public ImageInfo getImageInfo() {
      open();
      return new ImageInfo() {
        @Override
        public long getTimestamp() {
          return 1_000_000L;
        }

        @Override
        public int getRotationDegrees() {
          return rotationDegrees;
        }
      };
    }
  }

  /** Camera2's image of an ImageReader, YUV_420_888; Camera2 reports no rotation with it. */
  static final class Camera2 extends Image {
    private final int width;
    private final int height;
    private final FakeImages.Plane[] planes;
    private final Rect crop;
    private final OpenState state = new OpenState();

    Camera2(byte[] grey, int width, int height, Rect crop) {
      this.width = width;
      this.height = height;
      this.planes = planes(grey, width, height, ImageFormat.YUV_420_888);
      this.crop = crop;
    }

    boolean isClosed() {
      return state.closed;
    }

    private void open() {
      state.check();
    }

    @Override
    public int getFormat() {
      open();
      return ImageFormat.YUV_420_888;
    }

    @Override
    public int getWidth() {
      open();
      return width;
    }

    @Override
    public int getHeight() {
      open();
      return height;
    }

    @Override
    public Rect getCropRect() {
      open();
      return new Rect(crop.left, crop.top, crop.right, crop.bottom);
    }

    @Override
    public long getTimestamp() {
      open();
      return 1_000_000L;
    }

    @Override
    public Image.Plane[] getPlanes() {
      open();
      Image.Plane[] wrapped = new Image.Plane[planes.length];
      for (int i = 0; i < planes.length; i++) {
        FakeImages.Plane plane = planes[i];
        wrapped[i] = new Image.Plane() {
          @Override
          public int getRowStride() {
            return plane.getRowStride();
          }

          @Override
          public int getPixelStride() {
            return plane.getPixelStride();
          }

          @Override
          public ByteBuffer getBuffer() {
            return plane.getBuffer();
          }
        };
      }
      return wrapped;
    }

    @Override
    public void close() {
      state.closed = true;
    }
  }

  /** Whether a fake image was closed: once it is, every call but close() is refused. */
  private static final class OpenState {
    boolean closed;

    void check() {
      if (closed) {
        throw new IllegalStateException("the image is closed");
      }
    }
  }
}
