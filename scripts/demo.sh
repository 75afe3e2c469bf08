#!/usr/bin/env bash
# Shows the three pipelines and the detectors' results on pictures, and on a phone's screen:
# installs what is missing, builds the library and the demo in Release mode (in build-release/, or
# $DEMO_BUILD_DIR) and runs the demo program. Options and pictures are passed on to it (see --help
# and docs/demo.md); relative paths are taken from the current folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

for arg in "$@"; do
  case $arg in
    --) break ;;
    -h | --help)
      cat "$root/java/demo/usage.txt"
      exit 0
      ;;
  esac
done

source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/build.sh"
ensure_packages "${VISTALOOM_BUILD_PACKAGES[@]}" "${VISTALOOM_DEMO_PACKAGES[@]}"

build_dir=${DEMO_BUILD_DIR:-$root/build-release}
log="$build_dir/demo-build.log"
mkdir -p "$build_dir"
echo "Building the library and the demo (Release) in $build_dir ..." >&2
if ! { cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
  cmake_build "$build_dir" --target vistaloom_demo_jar; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "demo: the build failed; its full output is in $log" >&2
  exit 1
fi

exec java -Djava.awt.headless=true -Djava.library.path="$build_dir/lib" \
  -jar "$build_dir/lib/vistaloom-demo.jar" "$@"
