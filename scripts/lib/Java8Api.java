import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Enumeration;
import java.util.HashSet;
import java.util.Set;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import java.util.zip.ZipOutputStream;

/**
 * Writes the Java 8 API as a jar of class files that an older shrinker can read, from a JDK's
 * lib/ct.sym: java Java8Api.java CT_SYM OUT_JAR.
 *
 * <p>ct.sym keeps each class's signature once for every set of releases it is the same in, under a
 * folder named by those releases' digits and letters ("8", "789A", ...) and then the module. The
 * entries are class files with a .sig suffix, written at the JDK's own class file version; as
 * library classes they carry no code, so they are relabelled Java 8 (52) for the shrinker.
 */
public final class Java8Api {
  private static final String RELEASE = "8";
  private static final int JAVA_8_MAJOR_VERSION = 52;
  private static final int MAJOR_VERSION_OFFSET = 6;

  private Java8Api() {}

  public static void main(String[] args) throws IOException {
    if (args.length != 2) {
      System.err.println("usage: java Java8Api.java CT_SYM OUT_JAR");
      System.exit(2);
    }
    Set<String> written = new HashSet<>();
    try (ZipFile ctSym = new ZipFile(args[0]);
         ZipOutputStream out = new ZipOutputStream(new FileOutputStream(args[1]))) {
      for (Enumeration<? extends ZipEntry> e = ctSym.entries(); e.hasMoreElements();) {
        ZipEntry entry = e.nextElement();
        // releases/module/path/Name.sig
        String[] parts = entry.getName().split("/", 3);
        if (parts.length < 3 || !parts[0].contains(RELEASE) || !parts[2].endsWith(".sig")) {
          continue;
        }
        String name = parts[2].substring(0, parts[2].length() - ".sig".length()) + ".class";
        if (name.equals("module-info.class") || !written.add(name)) {
          continue;
        }
        byte[] bytes;
        try (InputStream in = ctSym.getInputStream(entry)) {
          bytes = in.readAllBytes();
        }
        bytes[MAJOR_VERSION_OFFSET] = (byte) (JAVA_8_MAJOR_VERSION >> 8);
        bytes[MAJOR_VERSION_OFFSET + 1] = (byte) JAVA_8_MAJOR_VERSION;
        out.putNextEntry(new ZipEntry(name));
        out.write(bytes);
        out.closeEntry();
      }
    }
    if (written.isEmpty()) {
      System.err.println("no Java " + RELEASE + " classes in " + args[0]);
      System.exit(1);
    }
  }
}
