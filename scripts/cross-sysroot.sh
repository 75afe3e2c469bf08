#!/usr/bin/env bash
# Builds an ARM sysroot (armhf: 32-bit, arm64: 64-bit) out of Debian's own packages for that
# architecture, without touching the host's dpkg: apt runs with a private state (its own lists,
# cache and an empty status file) and only downloads; the packages are then unpacked with
# `dpkg -x`, so no maintainer script runs and the few things those scripts would have made are
# made here by hand.
#
# Usage: scripts/cross-sysroot.sh ARCH BUILD_DIR     (ARCH: armhf or arm64, Debian's names)
# Leaves BUILD_DIR/sysroot with a stamp file; a sysroot whose stamp matches this script and ARCH is
# reused.
set -euo pipefail

arch=${1:?usage: cross-sysroot.sh ARCH BUILD_DIR}
lib=$(dirname "${BASH_SOURCE[0]}")/lib
source "$lib/arches.sh"
source "$lib/packages.sh"
source "$lib/build.sh"
cross_arch "$arch" || {
  echo "cross-sysroot: unknown architecture '$arch' (armhf or arm64)" >&2
  exit 2
}
build_dir=$(mkdir -p "${2:?usage: cross-sysroot.sh ARCH BUILD_DIR}" && cd "$2" && pwd)
sysroot=$build_dir/sysroot
stamp=$sysroot/.vistaloom-sysroot-complete
apt_dir=$build_dir/apt
debs=$build_dir/debs

# What is left out of the sysroot's packages, as one pattern for grep -E.
exclude="^($(IFS='|' && echo "${VISTALOOM_SYSROOT_EXCLUDED[*]}"))\$"

# The stamp names this script's content, the package set and the architecture: a change to either
# builds a new sysroot.
key="$arch $({
  cat "${BASH_SOURCE[0]}"
  printf '%s\n' "${VISTALOOM_SYSROOT_PACKAGES[@]}" -- "${VISTALOOM_SYSROOT_EXCLUDED[@]}"
} | sha256sum | cut -d' ' -f1)"
if [[ -f $stamp && $(cat "$stamp") == "$key" ]]; then
  echo "$arch sysroot: reusing $sysroot"
  exit 0
fi

mkdir -p "$apt_dir"/{lists/partial,cache/archives/partial,etc/apt.conf.d,etc/preferences.d,etc/sources.list.d} "$debs"
: >"$apt_dir/status"

# The same Debian repositories the host uses (so a mirror set up on the host serves this too),
# read from apt's own view of its index targets; deb.debian.org if none are Debian's.
mapfile -t repos < <(apt-get indextargets --format '$(ORIGIN) $(REPO_URI) $(RELEASE) $(COMPONENT)' \
  'Identifier: Packages' 2>/dev/null | awk '$1 ~ /^Debian/ && $4 == "main" {print $2, $3}' | sort -u)
if ((${#repos[@]} == 0)); then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  repos=("http://deb.debian.org/debian/ $codename"
    "http://deb.debian.org/debian/ $codename-updates"
    "http://deb.debian.org/debian-security/ $codename-security")
fi
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
for repo in "${repos[@]}"; do
  echo "deb [arch=$arch signed-by=$keyring] $repo main"
done >"$apt_dir/etc/sources.list"

cat >"$apt_dir/apt.conf" <<EOF
APT::Architecture "$arch";
APT::Architectures { "$arch"; };
APT::Install-Recommends "false";
APT::Sandbox::User "root";
Acquire::Languages "none";
Dir::State "$apt_dir";
Dir::State::Lists "$apt_dir/lists";
Dir::State::status "$apt_dir/status";
Dir::Cache "$apt_dir/cache";
Dir::Etc::SourceList "$apt_dir/etc/sources.list";
Dir::Etc::SourceParts "$apt_dir/etc/sources.list.d";
Dir::Etc::Parts "$apt_dir/etc/apt.conf.d";
Dir::Etc::Preferences "$apt_dir/etc/preferences";
Dir::Etc::PreferencesParts "$apt_dir/etc/preferences.d";
EOF
export APT_CONFIG=$apt_dir/apt.conf

echo "$arch sysroot: reading the $arch package lists"
apt-get -q update >"$apt_dir/update.log" 2>&1 || {
  cat "$apt_dir/update.log" >&2
  exit 1
}

# Resolve the whole dependency closure as an install onto an empty system would.
apt-get -s install "${VISTALOOM_SYSROOT_PACKAGES[@]}" >"$apt_dir/resolve.log" 2>&1 || {
  cat "$apt_dir/resolve.log" >&2
  exit 1
}
mapfile -t wanted < <(awk '$1 == "Inst" {print $2}' "$apt_dir/resolve.log" | grep -Ev "$exclude")
echo "$arch sysroot: downloading ${#wanted[@]} packages"
# Already downloaded files of the same version are kept; apt-get download names them alike.
(cd "$debs" && apt-get -q download "${wanted[@]}" >"$apt_dir/download.log" 2>&1) || {
  cat "$apt_dir/download.log" >&2
  exit 1
}

echo "$arch sysroot: unpacking"
rm -rf "$sysroot.new"
mkdir -p "$sysroot.new"
for name in "${wanted[@]}"; do
  files=("$debs/${name}"_*.deb)
  # Only the newest file of a package, should an older download still be lying around.
  printf '%s\n' "${files[@]}" | sort -V | tail -n1
done | xargs -P "$BUILD_JOBS" -I{} dpkg-deb -x {} "$sysroot.new"

cd "$sysroot.new"
# Absolute links point into the host once the tree is not at /: make them relative.
find . -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -s -m --relative-to="$(dirname "$link")" ".$target")" "$link"
done
# The alternatives system (a maintainer script) would have made these two links.
libdir=usr/lib/$CROSS_TRIPLET
ln -sfn blas/libblas.so.3 "$libdir/libblas.so.3"
ln -sfn lapack/liblapack.so.3 "$libdir/liblapack.so.3"

for needed in "$CROSS_LOADER" "$libdir/libopencv_imgproc.so" "$libdir/libopencv_core.so" \
  "$libdir/libgtest.a" "$libdir/libgmock.a" usr/include/opencv4/opencv2/imgproc.hpp \
  "$libdir/libyuv.a" usr/include/libyuv.h \
  "$CROSS_JVM/bin/java"; do
  [[ -e $needed ]] || {
    echo "$arch sysroot: $needed is missing after unpacking" >&2
    exit 1
  }
done

echo "$key" >"$sysroot.new/.vistaloom-sysroot-complete"
cd "$build_dir"
rm -rf "$sysroot"
mv "$sysroot.new" "$sysroot"
echo "$arch sysroot: ready in $sysroot"
