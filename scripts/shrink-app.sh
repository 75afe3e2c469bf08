#!/usr/bin/env bash
# Shrinks, optimises and obfuscates an app jar together with library jars as an app's release
# build does: ProGuard keeps the app's main class and nothing else but what the shrinker rules
# inside each library jar (META-INF/proguard/*.pro, where R8 reads them too) ask for.
#
#   scripts/shrink-app.sh [--without-library-rules] MAIN_CLASS APP_JAR OUT_JAR LIBRARY_JAR...
#
# --without-library-rules leaves those rules out, as a build that ignores them would. Debian's
# ProGuard 6.2 reads class files up to Java 13 only, so the jars must be Java 8 to 13 bytecode, and
# the Java API they link against is the Java 8 API's signatures from the JDK's lib/ct.sym (the JDK
# of javac on the PATH, or JAVA_HOME). The mapping from old to new names is written beside OUT_JAR.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib/packages.sh"

library_rules=1
if [ "${1:-}" = --without-library-rules ]; then
  library_rules=0
  shift
fi
if [ $# -lt 4 ]; then
  sed -n '2,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
main_class=$1
app_jar=$(realpath "$2")
out_jar=$(realpath -m "$3")
shift 3
library_jars=()
for jar in "$@"; do
  library_jars+=("$(realpath "$jar")")
done

ensure_packages "${VISTALOOM_SHRINK_PACKAGES[@]}"
java_home=${JAVA_HOME:-$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")}
ct_sym=$java_home/lib/ct.sym
[ -f "$ct_sym" ] || { echo "no $ct_sym: set JAVA_HOME to a JDK 9 or later" >&2; exit 1; }

out_dir=$(dirname "$out_jar")
mkdir -p "$out_dir"
work=$(mktemp -d "$out_dir/shrink.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The API jar is made once per folder; several runs may share it, so it is renamed into place whole.
api_jar=$out_dir/java8-api.jar
if [ ! -f "$api_jar" ] || [ "$ct_sym" -nt "$api_jar" ]; then
  java "$here/lib/Java8Api.java" "$ct_sym" "$work/java8-api.jar"
  mv -f "$work/java8-api.jar" "$api_jar"
fi

config=$work/app.pro
{
  echo "-injars '$app_jar'"
  for jar in "${library_jars[@]}"; do
    # The jars' manifests would collide in the output; nothing reads them there.
    echo "-injars '$jar'(!META-INF/MANIFEST.MF)"
  done
  echo "-outjars '$out_jar'"
  echo "-libraryjars '$api_jar'"
  echo "-printmapping '${out_jar%.jar}.map'"
  # The app's own choice, as R8 makes it: every class it may move goes to one package, renamed.
  echo "-repackageclasses ''"
  echo "-keep public class $main_class { public static void main(java.lang.String[]); }"
} >"$config"

if [ "$library_rules" = 1 ]; then
  for jar in "${library_jars[@]}"; do
    rules=$work/rules/$(basename "$jar")
    mkdir -p "$rules"
    (cd "$rules" && jar xf "$jar" META-INF/proguard)
    for pro in "$rules"/META-INF/proguard/*.pro; do
      [ -f "$pro" ] && echo "-include '$pro'" >>"$config"
    done
  done
else
  # What such an app's own rules must say for ProGuard to take the jar at all: the nullability
  # annotations it refers to are for compilers only, and the app does not carry them.
  echo "-dontwarn org.jetbrains.annotations.**" >>"$config"
fi

rm -f "$out_jar"
proguard "@$config"
