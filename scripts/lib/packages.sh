# Sourced by the scripts: installs Debian packages that are missing, through sudo when not root.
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
