import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticCollector;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

/**
 * Compiles every Java example of the documentation, so that an example cannot drift from the API.
 *
 * <p>Usage: {@code java CompileExamples.java WORK_DIR CLASSPATH SUPPORT_DIR ROOT DOC...}, where
 * each DOC is a Markdown file or a folder of them, relative to ROOT, and SUPPORT_DIR holds
 * ExampleContext.java and the stand-ins for the Android classes under {@code stubs/}.
 *
 * <p>The line right before each fenced java block is an HTML comment (invisible on the rendered
 * page) that says how the block is compiled:
 *
 * <ul>
 *   <li>{@code <!-- java example: statements -->}: as the body of a method, its imports lifted to
 *       the top of the file;
 *   <li>{@code <!-- java example: members -->}, optionally followed by {@code class Name} and
 *       {@code implements Some.Interface} before the closing {@code -->}: as the body of a class.
 * </ul>
 *
 * <p>Either way the class extends ExampleContext. A block named with {@code class Name} becomes
 * the class {@code Name}, which other tests run (tests/readme/landing); the others get a name made
 * of their file and line. A block without that line is an error, so that no example escapes the
 * check. Errors are reported at the Markdown file's own line.
 */
public final class CompileExamples {
  private static final Pattern MARKER =
      Pattern.compile("<!-- java example: (statements|members)(?: class (\\w+))?"
          + "(?: implements ([\\w.]+))? -->");
  private static final Pattern IMPORT = Pattern.compile("\\s*import\\s+[\\w.]+(\\.\\*)?\\s*;\\s*");
  // What an app around an example imports; an example's own imports take precedence.
  private static final String[] ON_DEMAND_IMPORTS = {"android.graphics", "android.view",
      "android.widget", "androidx.camera.core", "androidx.camera.view",
      "androidx.camera.view.transform", "com.kestrin.vistaloom", "java.nio",
      "java.util.concurrent.atomic"};

  private CompileExamples() {}

  /** One fenced block: where it stands and how it is wrapped. */
  private static final class Example {
    final Path doc;
    final int firstLine; // 1-based line of the block's first line of code
    final boolean statements;
    final String name; // null for a name made of the file and line
    final String implemented; // null when the class implements nothing
    final List<String> lines;
    int headerLines; // lines of the generated file above the example's first line

    Example(Path doc, int firstLine, boolean statements, String name, String implemented,
        List<String> lines) {
      this.doc = doc;
      this.firstLine = firstLine;
      this.statements = statements;
      this.name = name;
      this.implemented = implemented;
      this.lines = lines;
    }

    String className() {
      if (name != null) {
        return name;
      }
      return "Example_" + doc.toString().replaceAll("[^A-Za-z0-9]", "_") + "_" + firstLine;
    }
  }

  public static void main(String[] args) throws IOException {
    if (args.length < 5) {
      System.err.println("usage: CompileExamples WORK_DIR CLASSPATH SUPPORT_DIR ROOT DOC...");
      System.exit(2);
    }
    Path work = Paths.get(args[0]);
    String classpath = args[1];
    Path support = Paths.get(args[2]);
    Path root = Paths.get(args[3]);
    List<String> problems = new ArrayList<>();
    List<Example> examples = new ArrayList<>();
    for (String doc : Arrays.asList(args).subList(4, args.length)) {
      for (Path file : markdownFiles(root.resolve(doc))) {
        examples.addAll(extract(root, root.relativize(file), problems));
      }
    }
    if (examples.isEmpty() && problems.isEmpty()) {
      problems.add("no ```java block found: the check would prove nothing");
    }
    Map<String, Example> named = new HashMap<>();
    for (Example example : examples) {
      Example before = named.put(example.className(), example);
      if (before != null) {
        problems.add(example.doc + ":" + (example.firstLine - 1) + ": the class name "
            + example.className() + " is taken already by " + before.doc + ":"
            + (before.firstLine - 1));
      }
    }
    if (!examples.isEmpty() && problems.isEmpty()) {
      compile(examples, work, classpath, support, problems);
    }
    if (!problems.isEmpty()) {
      problems.forEach(System.err::println);
      System.exit(1);
    }
    System.out.println(examples.size() + " Java examples compile");
  }

  private static List<Path> markdownFiles(Path path) throws IOException {
    if (!Files.isDirectory(path)) {
      return List.of(path);
    }
    try (Stream<Path> files = Files.walk(path)) {
      return files.filter(f -> f.toString().endsWith(".md")).sorted().collect(Collectors.toList());
    }
  }

  private static List<Example> extract(Path root, Path doc, List<String> problems)
      throws IOException {
    List<String> lines = Files.readAllLines(root.resolve(doc), StandardCharsets.UTF_8);
    List<Example> examples = new ArrayList<>();
    for (int i = 0; i < lines.size(); i++) {
      if (!lines.get(i).trim().equals("```java")) {
        continue;
      }
      int fence = i + 1; // 1-based
      Matcher marker = i > 0 ? MARKER.matcher(lines.get(i - 1).trim()) : null;
      int end = i + 1;
      while (end < lines.size() && !lines.get(end).trim().equals("```")) {
        end++;
      }
      if (end == lines.size()) {
        problems.add(doc + ":" + fence + ": the ```java block is never closed");
        return examples;
      }
      if (marker == null || !marker.matches()) {
        problems.add(doc + ":" + fence + ": the line before a ```java block must be "
            + "<!-- java example: statements --> or <!-- java example: members -->");
      } else {
        examples.add(new Example(doc, fence + 1, marker.group(1).equals("statements"),
            marker.group(2), marker.group(3), lines.subList(i + 1, end)));
      }
      i = end;
    }
    return examples;
  }

  /**
   * Writes one source file per example, in which the example's line n is the file's line
   * (header + n), so that a diagnostic's line maps back to the Markdown file.
   */
  private static Path write(Example example, Path dir) throws IOException {
    List<String> imports = new ArrayList<>();
    List<String> body = new ArrayList<>();
    for (String line : example.lines) {
      if (example.statements && IMPORT.matcher(line).matches()) {
        imports.add(line.trim());
        body.add(""); // keeps the numbering
      } else {
        body.add(line);
      }
    }
    List<String> header = new ArrayList<>(imports);
    for (String pkg : ON_DEMAND_IMPORTS) {
      header.add("import " + pkg + ".*;");
    }
    String implemented = example.implemented == null ? "" : " implements " + example.implemented;
    header.add("class " + example.className() + " extends ExampleContext" + implemented + " {");
    if (example.statements) {
      header.add("void example() throws Exception {");
    }
    List<String> source = new ArrayList<>(header);
    source.addAll(body);
    source.add(example.statements ? "}}" : "}");
    Path file = dir.resolve(example.className() + ".java");
    Files.write(file, source, StandardCharsets.UTF_8);
    example.headerLines = header.size();
    return file;
  }

  private static void compile(List<Example> examples, Path work, String classpath, Path support,
      List<String> problems) throws IOException {
    Path sources = Files.createDirectories(work.resolve("src"));
    Path classes = Files.createDirectories(work.resolve("classes"));
    Map<Path, Example> byFile = new HashMap<>();
    List<Path> files = new ArrayList<>();
    for (Example example : examples) {
      Path file = write(example, sources);
      byFile.put(file.toAbsolutePath().normalize(), example);
      files.add(file);
    }
    // The context and the Android stand-ins; the landing check beside them is compiled on its own.
    files.add(support.resolve("ExampleContext.java"));
    try (Stream<Path> supportFiles = Files.walk(support.resolve("stubs"))) {
      supportFiles.filter(f -> f.toString().endsWith(".java")).forEach(files::add);
    } catch (UncheckedIOException e) {
      throw e.getCause();
    }

    JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
    if (javac == null) {
      problems.add("no Java compiler in this runtime: run it with a JDK's java");
      return;
    }
    DiagnosticCollector<JavaFileObject> diagnostics = new DiagnosticCollector<>();
    try (StandardJavaFileManager fileManager =
             javac.getStandardFileManager(diagnostics, Locale.ROOT, StandardCharsets.UTF_8)) {
      // Java 8, the library's own target, which every Android toolchain accepts.
      List<String> options = List.of("--release", "8", "-Xlint:all", "-Werror", "-implicit:none",
          "-classpath", classpath, "-d", classes.toString());
      boolean ok = javac
                       .getTask(null, fileManager, diagnostics, options, null,
                           fileManager.getJavaFileObjectsFromPaths(files))
                       .call();
      for (Diagnostic<? extends JavaFileObject> d : diagnostics.getDiagnostics()) {
        problems.add(where(d, byFile) + ": " + d.getKind().toString().toLowerCase(Locale.ROOT)
            + ": " + d.getMessage(Locale.ROOT));
      }
      if (!ok && problems.isEmpty()) {
        problems.add("javac failed without a diagnostic");
      }
    }
  }

  private static String where(Diagnostic<? extends JavaFileObject> d, Map<Path, Example> byFile) {
    if (d.getSource() == null) {
      return "javac";
    }
    Path file = Paths.get(d.getSource().toUri()).toAbsolutePath().normalize();
    Example example = byFile.get(file);
    if (example == null) {
      return file + ":" + d.getLineNumber();
    }
    long line = d.getLineNumber() - example.headerLines - 1 + example.firstLine;
    return example.doc + ":" + line;
  }
}
