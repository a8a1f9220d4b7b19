# The installed tree holds exactly the listed files, the programs run from it and neither of
# them points back into the build folder.
# Usage: layout_test.sh PREFIX INSTALLED_FILES VERSION BUILD_DIR
source "$(dirname "$0")/checks.sh"
prefix=$1 listed=$2 version=$3 build_dir=$4

(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) > "$scratch/installed"
sort "$listed" > "$scratch/listed"
if ! diff -u "$scratch/listed" "$scratch/installed" > "$scratch/difference"; then
  fail "the installed files differ from $listed (- missing, + unexpected):"
  cat "$scratch/difference" >&2
fi

for program in tagwright tagwright-decode; do
  [[ -x "$prefix/bin/$program" ]] || fail "$program is not an executable in $prefix/bin"
  if readelf -d "$prefix/bin/$program" | grep -E 'R(UN)?PATH' | grep -qF "$build_dir"; then
    fail "$program looks for libraries in the build folder"
  fi
  missing=$(ldd "$prefix/bin/$program" | grep 'not found')
  [[ -z "$missing" ]] || fail "$program needs libraries that are not there: $missing"
done

expect_eq "$("$prefix/bin/tagwright-decode" --version)" "tagwright-decode $version" "--version"
decoded=$(printf '8=FIX.4.2|9=5|35=0|10=000|' | "$prefix/bin/tagwright-decode")
[[ "$decoded" == Heartbeat:* ]] || fail "the installed tagwright-decode did not decode a heartbeat: $decoded"
finish
