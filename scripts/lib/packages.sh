# shellcheck shell=bash disable=SC2034  # the lists are for the scripts that source this
# Sourced by the scripts: every Debian package the project installs, in lists named by what needs
# them, and ensure_packages, which installs those that are missing, through sudo when not root.
# Only what is missing is installed, so a prepared machine costs nothing.

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}" >&2
  # The package lists of a fresh machine may be empty or stale: refresh them once, quietly.
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# What configuring, building and testing the project needs. cmake only recommends make, so it is
# named here; binutils provides the nm and readelf that the export check uses. libbenchmark-dev and
# libopencv-java are for the benchmarks, which the tests build and run once briefly; valgrind (its
# callgrind and the client-request headers) for the instruction-count guard among the tests;
# clang-format and git for the tests' check of the Java sources' layout (git lists the files);
# proguard-cli for the test that shrinks an app with the jar's shrinker rules; libyuv-dev for the
# pool's YUV to RGB conversion; libjetbrains-annotations-java for the jar's nullability
# annotations (compile time only) and kotlin for the tests that compile Kotlin against the jar.
VISTALOOM_BUILD_PACKAGES=(
  g++ make cmake binutils openjdk-17-jdk-headless libopencv-dev libgtest-dev junit5
  libbenchmark-dev libopencv-java valgrind clang-format git proguard-cli libyuv-dev
  libjetbrains-annotations-java kotlin
)

# What scripts/test-clang.sh and the arm64 cross build need on top: clang and lld 19, the NDK r28
# compiler family and linker, and lld 14, an lld older than 18, for the ELF check's planted RELRO
# layout.
VISTALOOM_CLANG_PACKAGES=(clang-19 lld-19 lld-14)

# What scripts/demo.sh needs on top: the headless JRE draws the overview's labels with a font that
# fontconfig finds.
VISTALOOM_DEMO_PACKAGES=(fontconfig fonts-dejavu-core)

# What scripts/test-sanitizers.sh needs on top: clang's sanitizer runtimes and libFuzzer are in
# libclang-rt; llvm-14 brings llvm-symbolizer, which turns the addresses of a report into function
# names and lines. gcc's ThreadSanitizer comes with g++.
VISTALOOM_SANITIZER_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)

# What scripts/test-cross.sh needs on the host beside the architecture's cross g++
# (CROSS_GNU_PACKAGE of scripts/lib/arches.sh): qemu, and the host side of the build (CMake, javac
# and the nullability annotations for the jars, JUnit for the Java tests). The target's libraries
# come from the sysroot below.
VISTALOOM_CROSS_PACKAGES=(qemu-user make cmake binutils openjdk-17-jdk-headless
  libjetbrains-annotations-java junit5)

# What scripts/count.sh needs on the host to count on ARM, beside the cross g++: qemu, and gcc for
# the counting plugin, which runs inside qemu.
VISTALOOM_COUNT_CROSS_PACKAGES=(qemu-user gcc make cmake)

# What scripts/count.sh needs to take a JPEG photograph: djpeg.
VISTALOOM_PHOTO_PACKAGES=(libjpeg-turbo-progs)

# What scripts/shrink-app.sh needs: ProGuard.
VISTALOOM_SHRINK_PACKAGES=(proguard-cli)

# The target architecture's packages that scripts/cross-sysroot.sh unpacks into a sysroot, never
# installed on the host: what the project links and runs against. Everything these depend on comes
# along.
VISTALOOM_SYSROOT_PACKAGES=(
  libopencv-core-dev
  libopencv-imgproc-dev
  libyuv-dev
  libgtest-dev
  libgmock-dev
  openjdk-17-jre-headless
)

# What the sysroot leaves out of that, as extended regular expressions of package names. OpenCV's
# core links libGLX, whose vendor library (mesa, and through it LLVM) is only ever loaded with
# dlopen by an OpenGL client. Nothing here is one, so the GL driver stack and what only it needs
# are left out, a large share of the downloads.
VISTALOOM_SYSROOT_EXCLUDED=(
  libglx-mesa0 libgl1-mesa-dri libglapi-mesa 'libllvm[0-9]+' 'libz3-[0-9]+' 'libdrm.*'
  'libxcb-(dri2|dri3|glx|present|randr|shm|sync|xfixes)[0-9-]*' libxshmfence1 libxxf86vm1
  'libsensors.*' libelf1 libedit2 libxml2 'libicu[0-9]+' libx11-xcb1 libxext6 libxfixes3
)
