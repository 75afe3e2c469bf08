import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;

/**
 * Compiles Kotlin against the library jar with kotlinc, in one of two ways:
 *
 * <ul>
 *   <li>{@code examples}: every {@code ```kotlin} block of a Markdown page, each as a file of its
 *       own, all together with {@code -Werror}, against the jar and the stand-ins for the Android
 *       classes (Java sources, compiled here first). Diagnostics name the page's own lines.
 *   <li>{@code marked}: each Kotlin file on its own, against the jar alone. A line whose code ends
 *       in {@code // error: TEXT} or {@code // warning: TEXT} must get exactly one diagnostic, of
 *       that kind with TEXT in its message; every other line must get none.
 * </ul>
 *
 * <p>Usage: {@code java CheckKotlin.java examples --work=DIR --kotlinc=PROGRAM --classpath=JARS
 * --stubs=DIR --root=DIR DOC} or {@code java CheckKotlin.java marked --work=DIR --kotlinc=PROGRAM
 * --classpath=JARS FILE...}, each with {@code --vm=OPTION,...} for options of kotlinc's own VM if
 * wanted. An empty {@code --kotlinc} prints the line the test's skip expression
 * matches instead of failing: the machine had no Kotlin compiler when the build was configured.
 */
public final class CheckKotlin {
  private static final Pattern DIAGNOSTIC =
      Pattern.compile("^(.*\\.kt):(\\d+):(\\d+): (error|warning): (.*)$");
  // kotlinc's complaints that name no source line: a bad class path, a missing file.
  private static final Pattern UNPLACED = Pattern.compile("^(error|warning|exception): .*$");
  // Code, then the mark; a line of comment alone is never a mark.
  private static final Pattern MARK =
      Pattern.compile("^\\s*[^\\s/].*?\\s//\\s(error|warning): (.+?)\\s*$");

  private CheckKotlin() {}

  public static void main(String[] args) throws IOException, InterruptedException {
    Map<String, String> options = new HashMap<>();
    List<String> operands = new ArrayList<>();
    for (int i = 1; i < args.length; i++) {
      Matcher option = Pattern.compile("--([a-z]+)=(.*)").matcher(args[i]);
      if (option.matches()) {
        options.put(option.group(1), option.group(2));
      } else {
        operands.add(args[i]);
      }
    }
    String mode = args.length > 0 ? args[0] : "";
    if (!mode.equals("examples") && !mode.equals("marked") || operands.isEmpty()
        || !options.containsKey("kotlinc")) {
      System.err.println("usage: CheckKotlin examples|marked --work=DIR --kotlinc=PROGRAM "
          + "--classpath=JARS [--stubs=DIR --root=DIR] FILE...");
      System.exit(2);
    }
    if (options.get("kotlinc").isEmpty()) {
      System.out.println("kotlin check skipped: kotlinc was not found when the build was "
          + "configured (Debian's package kotlin, which scripts/lib/packages.sh installs)");
      return;
    }
    Path work = Paths.get(required(options, "work"));
    deleteTree(work);
    Files.createDirectories(work);
    List<String> problems = mode.equals("examples")
        ? examples(options, work, Paths.get(required(options, "root")), operands.get(0))
        : marked(options, work, operands);
    if (!problems.isEmpty()) {
      problems.forEach(System.err::println);
      System.exit(1);
    }
  }

  private static List<String> examples(Map<String, String> options, Path work, Path root,
      String doc) throws IOException, InterruptedException {
    List<String> problems = new ArrayList<>();
    Path stubs = work.resolve("stubs");
    if (!compileStubs(Paths.get(required(options, "stubs")), stubs, problems)) {
      return problems;
    }
    // Each block goes below as many empty lines as stand above it on the page, so that kotlinc's
    // line numbers are the page's.
    List<String> lines = Files.readAllLines(root.resolve(doc), StandardCharsets.UTF_8);
    Path sources = Files.createDirectories(work.resolve("src"));
    Map<String, String> pageOf = new HashMap<>();
    List<Path> files = new ArrayList<>();
    for (int i = 0; i < lines.size(); i++) {
      if (!lines.get(i).trim().equals("```kotlin")) {
        continue;
      }
      int end = i + 1;
      while (end < lines.size() && !lines.get(end).trim().equals("```")) {
        end++;
      }
      if (end == lines.size()) {
        problems.add(doc + ":" + (i + 1) + ": the ```kotlin block is never closed");
        return problems;
      }
      List<String> source = new ArrayList<>();
      for (int k = 0; k <= i; k++) {
        source.add("");
      }
      source.addAll(lines.subList(i + 1, end));
      Path file = sources.resolve("Block" + (i + 1) + ".kt");
      Files.write(file, source, StandardCharsets.UTF_8);
      pageOf.put(file.toAbsolutePath().normalize().toString(), doc);
      files.add(file);
      i = end;
    }
    if (files.isEmpty()) {
      problems.add(doc + ": no ```kotlin block found: the check would prove nothing");
      return problems;
    }
    String classpath = required(options, "classpath") + java.io.File.pathSeparator + stubs;
    Compilation result = kotlinc(options, work, classpath, true, files);
    for (String line : result.output) {
      Matcher d = DIAGNOSTIC.matcher(line);
      String page = d.matches() ? pageOf.get(absolute(d.group(1))) : null;
      if (page != null) {
        problems.add(
            page + ":" + d.group(2) + ":" + d.group(3) + ": " + d.group(4) + ": " + d.group(5));
      } else if (d.matches() || UNPLACED.matcher(line).matches()) {
        problems.add(line);
      }
    }
    if (result.exitCode != 0 && problems.isEmpty()) {
      problems.add("kotlinc failed (exit " + result.exitCode + ") without a diagnostic:");
      problems.addAll(result.output);
    }
    if (problems.isEmpty()) {
      System.out.println(files.size() + " Kotlin examples of " + doc + " compile");
    }
    return problems;
  }

  private static List<String> marked(Map<String, String> options, Path work, List<String> files)
      throws IOException, InterruptedException {
    List<String> problems = new ArrayList<>();
    for (String name : files) {
      Path file = Paths.get(name).toAbsolutePath().normalize();
      int before = problems.size();
      // line number -> {kind, text}
      Map<Integer, String[]> marks = new TreeMap<>();
      List<String> lines = Files.readAllLines(file, StandardCharsets.UTF_8);
      for (int i = 0; i < lines.size(); i++) {
        Matcher mark = MARK.matcher(lines.get(i));
        if (mark.matches()) {
          marks.put(i + 1, new String[] {mark.group(1), mark.group(2)});
        }
      }
      if (marks.isEmpty()) {
        problems.add(file + ": no line is marked: the check would prove nothing");
        continue;
      }
      boolean errorsExpected = marks.values().stream().anyMatch(m -> m[0].equals("error"));
      Compilation result =
          kotlinc(options, work, required(options, "classpath"), false, List.of(file));
      Map<Integer, List<String>> got = new TreeMap<>();
      for (String line : result.output) {
        Matcher d = DIAGNOSTIC.matcher(line);
        if (d.matches() && absolute(d.group(1)).equals(file.toString())) {
          got.computeIfAbsent(Integer.parseInt(d.group(2)), k -> new ArrayList<>())
              .add(d.group(4) + ": " + d.group(5));
        } else if (d.matches() || UNPLACED.matcher(line).matches()) {
          problems.add(file.getFileName() + ": " + line);
        }
      }
      for (Map.Entry<Integer, String[]> mark : marks.entrySet()) {
        String[] expected = mark.getValue();
        List<String> at = got.getOrDefault(mark.getKey(), List.of());
        boolean matches = at.size() == 1 && at.get(0).startsWith(expected[0] + ": ")
            && at.get(0).contains(expected[1]);
        if (!matches) {
          problems.add(file.getFileName() + ":" + mark.getKey() + ": expected one " + expected[0]
              + " with \"" + expected[1] + "\", kotlinc reported "
              + (at.isEmpty() ? "nothing" : String.join(" | ", at)) + "\n    "
              + lines.get(mark.getKey() - 1).trim());
        }
      }
      for (Map.Entry<Integer, List<String>> at : got.entrySet()) {
        if (!marks.containsKey(at.getKey())) {
          problems.add(file.getFileName() + ":" + at.getKey() + ": unexpected "
              + String.join(" | ", at.getValue()) + "\n    " + lines.get(at.getKey() - 1).trim());
        }
      }
      if ((result.exitCode != 0) != errorsExpected) {
        problems.add(file.getFileName() + ": kotlinc exited with " + result.exitCode + ", expected "
            + (errorsExpected ? "a failure" : "success") + ":\n"
            + String.join("\n", result.output));
      }
      if (problems.size() == before) {
        System.out.println(file.getFileName() + ": " + marks.size() + " marked lines, each with "
            + "its diagnostic, and none elsewhere");
      }
    }
    return problems;
  }

  private static boolean compileStubs(Path stubSources, Path classes, List<String> problems)
      throws IOException {
    List<String> arguments = new ArrayList<>(List.of("--release", "8", "-d", classes.toString()));
    try (Stream<Path> files = Files.walk(stubSources)) {
      arguments.addAll(files.filter(f -> f.toString().endsWith(".java"))
                           .map(Path::toString)
                           .sorted()
                           .collect(Collectors.toList()));
    }
    JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
    if (javac == null) {
      problems.add("no Java compiler in this runtime: run it with a JDK's java");
      return false;
    }
    ByteArrayOutputStream messages = new ByteArrayOutputStream();
    int exitCode = javac.run(null, messages, messages, arguments.toArray(new String[0]));
    if (exitCode != 0) {
      problems.add("the stand-ins in " + stubSources + " do not compile:\n"
          + messages.toString(StandardCharsets.UTF_8));
      return false;
    }
    return true;
  }

  /** kotlinc's exit code and its output, both streams, line by line. */
  private static final class Compilation {
    final int exitCode;
    final List<String> output;

    Compilation(int exitCode, List<String> output) {
      this.exitCode = exitCode;
      this.output = output;
    }
  }

  private static Compilation kotlinc(Map<String, String> options, Path work, String classpath,
      boolean warningsAreErrors, List<Path> files) throws IOException, InterruptedException {
    List<String> command = new ArrayList<>(List.of(options.get("kotlinc")));
    for (String vmOption : options.getOrDefault("vm", "").split(",")) {
      if (!vmOption.isEmpty()) {
        command.add("-J" + vmOption);
      }
    }
    command.addAll(
        List.of("-jvm-target", "1.8", "-cp", classpath, "-d", work.resolve("classes").toString()));
    if (warningsAreErrors) {
      command.add("-Werror");
    }
    files.forEach(f -> command.add(f.toString()));
    Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
    String output;
    try (InputStream in = process.getInputStream()) {
      output = new String(in.readAllBytes(), StandardCharsets.UTF_8);
    }
    return new Compilation(process.waitFor(), List.of(output.split("\n")));
  }

  private static String absolute(String path) {
    return Paths.get(path).toAbsolutePath().normalize().toString();
  }

  private static String required(Map<String, String> options, String name) {
    String value = options.get(name);
    if (value == null || value.isEmpty()) {
      System.err.println("CheckKotlin: --" + name + "= is needed");
      System.exit(2);
    }
    return value;
  }

  private static void deleteTree(Path dir) throws IOException {
    if (!Files.exists(dir)) {
      return;
    }
    try (Stream<Path> paths = Files.walk(dir)) {
      for (Path p : paths.sorted((a, b) -> b.compareTo(a)).collect(Collectors.toList())) {
        Files.delete(p);
      }
    }
  }
}
