# `cpack -G DEB` makes one package that installs the same files under /usr as `cmake --install`,
# stripped, with the fields apt needs and dependencies dpkg-shlibdeps found in the binaries, and
# apt on this Debian machine can resolve them.
# Usage: deb_package_test.sh BUILD_DIR VERSION INSTALLED_FILES
source "$(dirname "$0")/checks.sh"
build_dir=$1 version=$2 listed=$3
arch=$(dpkg --print-architecture)

if ! cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/out" > "$scratch/cpack" 2>&1; then
  cat "$scratch/cpack" >&2
  fail "cpack could not make the package"
  finish
fi
deb=$scratch/out/tagwright_${version}_$arch.deb
if [[ ! -f "$deb" ]]; then
  fail "cpack made $(ls "$scratch/out"/*.deb), not $(basename "$deb")"
  finish
fi

field() { dpkg-deb -f "$deb" "$1"; }
expect_eq "$(field Package)" tagwright "Package"
expect_eq "$(field Version)" "$version" "Version"
expect_eq "$(field Architecture)" "$arch" "Architecture"
for name in Maintainer Section Description; do
  [[ -n "$(field "$name")" ]] || fail "the package has no $name"
done
depends=$(field Depends)
depended=$(sed 's/ *([^)]*)//g; s/ *[,|] */\n/g' <<< "$depends")
for library in libc6 libstdc++6 libgtk-3-0 libwebkit2gtk-4.1-0; do
  grep -qxF "$library" <<< "$depended" || fail "Depends lacks $library: '$depends'"
done

dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sed 's|^\./usr/||' | sort > "$scratch/packaged"
sort "$listed" > "$scratch/listed"
if ! diff -u "$scratch/listed" "$scratch/packaged" > "$scratch/difference"; then
  fail "the package's files under /usr differ from $listed (- missing, + unexpected):"
  cat "$scratch/difference" >&2
fi

dpkg-deb -x "$deb" "$scratch/root"
for program in tagwright tagwright-decode; do
  if readelf -S "$scratch/root/usr/bin/$program" | grep -q '\.debug_info'; then
    fail "$program is packaged with its debugging information"
  fi
done

apt-get install --simulate --no-install-recommends "$deb" > "$scratch/apt" 2>&1 ||
  { fail "apt cannot resolve the package's dependencies:"; cat "$scratch/apt" >&2; }
finish
