import com.sun.source.util.JavacTask;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import javax.lang.model.element.AnnotationMirror;
import javax.lang.model.element.Element;
import javax.lang.model.element.ElementKind;
import javax.lang.model.element.ExecutableElement;
import javax.lang.model.element.Modifier;
import javax.lang.model.element.TypeElement;
import javax.lang.model.element.VariableElement;
import javax.lang.model.type.TypeKind;
import javax.lang.model.type.TypeMirror;
import javax.lang.model.util.Elements;
import javax.tools.DiagnosticCollector;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

/**
 * Fails unless every reference type of the public API of one package says whether it may be null:
 * each parameter, return value and field of a public or protected member of a public class there
 * carries {@code @NotNull} or {@code @Nullable} (org.jetbrains.annotations), and never both.
 * Kotlin sees an unannotated one as a platform type, which it lets through unchecked.
 *
 * <p>Usage: {@code java CheckAnnotated.java SOURCE_ROOT PACKAGE CLASSPATH}: the sources under
 * SOURCE_ROOT are analysed together, with CLASSPATH (the annotations' jar); only PACKAGE itself is
 * checked, not the packages below it. The members Java makes for every enum ({@code values},
 * {@code valueOf}) and the enum constants, which Kotlin knows are never null, are left out.
 */
public final class CheckAnnotated {
  private static final String NOT_NULL = "org.jetbrains.annotations.NotNull";
  private static final String NULLABLE = "org.jetbrains.annotations.Nullable";

  private CheckAnnotated() {}

  public static void main(String[] args) throws IOException {
    if (args.length != 3) {
      System.err.println("usage: CheckAnnotated SOURCE_ROOT PACKAGE CLASSPATH");
      System.exit(2);
    }
    List<Path> sources;
    try (Stream<Path> files = Files.walk(Paths.get(args[0]))) {
      sources =
          files.filter(f -> f.toString().endsWith(".java")).sorted().collect(Collectors.toList());
    }
    JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
    DiagnosticCollector<JavaFileObject> diagnostics = new DiagnosticCollector<>();
    List<String> problems = new ArrayList<>();
    int checked = 0;
    try (StandardJavaFileManager fileManager =
             javac.getStandardFileManager(diagnostics, Locale.ROOT, StandardCharsets.UTF_8)) {
      JavacTask task = (JavacTask) javac.getTask(null, fileManager, diagnostics,
          List.of("--release", "8", "-proc:none", "-classpath", args[2]), null,
          fileManager.getJavaFileObjectsFromPaths(sources));
      Iterable<? extends Element> types = task.analyze();
      if (!diagnostics.getDiagnostics().isEmpty()) {
        diagnostics.getDiagnostics().forEach(d -> System.err.println(d));
        System.exit(1);
      }
      Elements elements = task.getElements();
      for (Element type : types) {
        if (elements.getPackageOf(type).getQualifiedName().contentEquals(args[1])) {
          checked += check((TypeElement) type, elements, problems);
        }
      }
    }
    if (checked == 0) {
      problems.add("no public member with a reference type in " + args[1] + " under " + args[0]
          + ": the check would prove nothing");
    }
    if (!problems.isEmpty()) {
      problems.forEach(System.err::println);
      System.exit(1);
    }
    System.out.println(checked + " reference types of the public API of " + args[1]
        + " say whether they may be null");
  }

  /** The number of types checked in {@code type} and the public types nested in it. */
  private static int check(TypeElement type, Elements elements, List<String> problems) {
    if (!type.getModifiers().contains(Modifier.PUBLIC)) {
      return 0;
    }
    int checked = 0;
    for (Element member : type.getEnclosedElements()) {
      boolean visible = member.getModifiers().contains(Modifier.PUBLIC)
          || member.getModifiers().contains(Modifier.PROTECTED);
      if (!visible || madeForEnum(type, member)) {
        continue;
      }
      String where = type.getSimpleName() + "." + member;
      switch (member.getKind()) {
        case FIELD:
          checked += checkOne(member, ((VariableElement) member).asType(), where, problems);
          break;
        case METHOD:
        case CONSTRUCTOR:
          ExecutableElement executable = (ExecutableElement) member;
          if (member.getKind() == ElementKind.METHOD) {
            checked += checkOne(
                member, executable.getReturnType(), where + ": the value returned", problems);
          }
          for (VariableElement parameter : executable.getParameters()) {
            checked += checkOne(parameter, parameter.asType(),
                where + ": parameter " + parameter.getSimpleName(), problems);
          }
          break;
        case CLASS:
        case INTERFACE:
        case ENUM:
          checked += check((TypeElement) member, elements, problems);
          break;
        default: // enum constants, which are never null
          break;
      }
    }
    return checked;
  }

  /** Java makes values() and valueOf(String) for every enum; they cannot be declared. */
  private static boolean madeForEnum(TypeElement type, Element member) {
    if (type.getKind() != ElementKind.ENUM || member.getKind() != ElementKind.METHOD) {
      return false;
    }
    List<? extends VariableElement> parameters = ((ExecutableElement) member).getParameters();
    String name = member.getSimpleName().toString();
    return name.equals("values") && parameters.isEmpty()
        || name.equals("valueOf") && parameters.size() == 1
        && parameters.get(0).asType().toString().equals("java.lang.String");
  }

  private static int checkOne(
      Element element, TypeMirror type, String where, List<String> problems) {
    if (type.getKind().isPrimitive() || type.getKind() == TypeKind.VOID) {
      return 0;
    }
    boolean notNull = false;
    boolean nullable = false;
    for (AnnotationMirror a : element.getAnnotationMirrors()) {
      String name = a.getAnnotationType().toString();
      notNull |= name.equals(NOT_NULL);
      nullable |= name.equals(NULLABLE);
    }
    if (notNull == nullable) {
      problems.add(where + " (" + type + ") carries "
          + (notNull ? "both @NotNull and @Nullable" : "neither @NotNull nor @Nullable"));
    }
    return 1;
  }
}
