package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Assertions;
import org.junit.jupiter.api.Tag;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;
import org.opentest4j.AssertionFailedError;

/**
 * How the libraries are loaded. These run in a VM of their own (ctest entry java_loader) whose
 * {@code java.library.path} holds neither library; {@code vistaloom.test.libdir} names the folder
 * that does. The one test that loads them does so in this class loader; the failing ones each load
 * the jar again in a class loader of their own, so that their failures stay there. The ways a
 * loader can behave ({@link LoaderCases}) each run in a VM of their own, since they load libraries
 * that no second class loader of a VM could load again.
 */
@Tag("loader")
class NativeLibrariesTest {
  private static final String LIBRARY_DIR = System.getProperty("vistaloom.test.libdir");

  @Test
  void aLoaderGivenBeforeFirstUseLoadsBothLibrariesOnceInOrder() {
    List<String> names = Collections.synchronizedList(new ArrayList<>());
    NativeLibraries.setLoader(name -> {
      names.add(name);
      System.load(new File(LIBRARY_DIR, System.mapLibraryName(name)).getAbsolutePath());
    });

    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      pool.addNV21Frame(0, TestScenes.texturedNV21(64, 48, 1), 64, 48);
      processor.processImage(0, pool, Processor.DETECT_CANNY);
      assertNotNull(pool.readGrey(0));
    }
    NativeLibraries.load();
    assertEquals(List.of("image_pool", "vistaloom"), names);

    IllegalStateException late =
        assertThrows(IllegalStateException.class, () -> NativeLibraries.setLoader(name -> {}));
    assertEquals("a loader was given already", late.getMessage());
  }

  /** Without a loader the libraries are looked for on java.library.path, where they are not. */
  @Test
  void aLibraryMissingFromThePathFailsEveryUseWithTheFirstCause() throws Exception {
    ClassLoader jar = jarOfItsOwn();
    UnsatisfiedLinkError first = constructionFailure(jar, "ImagePool");
    assertTrue(first.getMessage().contains("could not load native library image_pool"),
        first.getMessage());
    Throwable cause = first.getCause();
    assertTrue(cause instanceof UnsatisfiedLinkError, String.valueOf(cause));
    assertTrue(cause.getMessage().contains("image_pool"), cause.getMessage());

    for (String later : new String[] {"ImagePool", "Processor", "ImagePool"}) {
      UnsatisfiedLinkError again = constructionFailure(jar, later);
      assertEquals(first.getMessage(), again.getMessage(), later);
      assertSame(cause, again.getCause(), later);
    }
    assertSame(cause, loadFailure(jar).getCause());

    // Loading has begun, so a loader comes too late now.
    Object loader = loader(jar, name -> {});
    assertEquals(IllegalStateException.class, invocationFailure(() -> setLoader(jar, loader)));
  }

  /** Each of LoaderCases in a VM of its own, which ends with status 0 if every check held. */
  @ParameterizedTest
  @EnumSource(LoaderCases.class)
  void aLoaderIsCalledOnceAndEveryUseSeesTheFirstOutcome(LoaderCases way) throws Exception {
    File log = File.createTempFile("loader-case", ".log");
    try {
      Process vm =
          new ProcessBuilder(Paths.get(System.getProperty("java.home"), "bin", "java").toString(),
              "-Xcheck:jni", "-Djava.library.path=" + System.getProperty("java.library.path"),
              "-Dvistaloom.test.libdir=" + LIBRARY_DIR, "-cp",
              classPathOf(LoaderCases.class, NativeLibraries.class, Assertions.class,
                  AssertionFailedError.class),
              LoaderCases.class.getName(), way.name())
              .redirectErrorStream(true)
              .redirectOutput(log)
              .start();
      // Only a guard against a VM that hangs, as one whose threads wait for each other would.
      boolean ended = vm.waitFor(2, TimeUnit.MINUTES);
      if (!ended) {
        vm.destroyForcibly().waitFor();
      }
      String output = Files.readString(log.toPath());
      // Where ctest's check for JNI warnings reads it.
      System.out.print(output);
      assertTrue(ended, way + " still ran after two minutes:\n" + output);
      assertEquals(0, vm.exitValue(), way + ":\n" + output);
    } finally {
      Files.delete(log.toPath());
    }
  }

  private static String classPathOf(Class<?>... types) throws Exception {
    Set<String> entries = new LinkedHashSet<>();
    for (Class<?> type : types) {
      entries.add(
          Paths.get(type.getProtectionDomain().getCodeSource().getLocation().toURI()).toString());
    }
    return String.join(File.pathSeparator, entries);
  }

  private interface Body {
    void run() throws Exception;
  }

  /** The jar's classes again, in a class loader that sees nothing of this one's. */
  private static ClassLoader jarOfItsOwn() {
    URL jar = NativeLibraries.class.getProtectionDomain().getCodeSource().getLocation();
    return new URLClassLoader(new URL[] {jar}, ClassLoader.getPlatformClassLoader());
  }

  /** The error that constructing the named class of the jar throws, unwrapped from reflection. */
  private static UnsatisfiedLinkError constructionFailure(ClassLoader jar, String simpleName)
      throws Exception {
    Class<?> type = jar.loadClass("com.kestrin.vistaloom." + simpleName);
    return unsatisfiedLink(() -> type.getConstructor().newInstance());
  }

  private static UnsatisfiedLinkError loadFailure(ClassLoader jar) throws Exception {
    Method load = jar.loadClass(NativeLibraries.class.getName()).getMethod("load");
    return unsatisfiedLink(() -> load.invoke(null));
  }

  private static UnsatisfiedLinkError unsatisfiedLink(Body body) {
    try {
      body.run();
    } catch (InvocationTargetException e) {
      Throwable thrown = e.getCause();
      if (thrown instanceof UnsatisfiedLinkError) {
        return (UnsatisfiedLinkError) thrown;
      }
      throw new AssertionError("expected UnsatisfiedLinkError, got " + thrown, thrown);
    } catch (Exception e) {
      throw new AssertionError(e);
    }
    throw new AssertionError("expected UnsatisfiedLinkError, nothing was thrown");
  }

  private static Class<?> invocationFailure(Body body) throws Exception {
    try {
      body.run();
    } catch (InvocationTargetException e) {
      return e.getCause().getClass();
    }
    return null;
  }

  /** The jar's own NativeLibraries.Loader, handing every name to {@code loader}. */
  private static Object loader(ClassLoader jar, NativeLibraries.Loader loader) throws Exception {
    Class<?> type = jar.loadClass(NativeLibraries.Loader.class.getName());
    return Proxy.newProxyInstance(jar, new Class<?>[] {type}, (proxy, method, args) -> {
      if (!method.getName().equals("load")) {
        return method.invoke(loader, args);
      }
      loader.load((String) args[0]);
      return null;
    });
  }

  private static void setLoader(ClassLoader jar, Object loader) throws Exception {
    Class<?> libraries = jar.loadClass(NativeLibraries.class.getName());
    Class<?> type = jar.loadClass(NativeLibraries.Loader.class.getName());
    libraries.getMethod("setLoader", type).invoke(null, loader);
  }
}
