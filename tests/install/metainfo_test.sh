# The AppStream metainfo passes appstreamcli's strictest offline check and agrees with what is
# installed: its id and launcher, the programs and the file type it provides, the newest release
# and the screenshot from docs/.
# Usage: metainfo_test.sh PREFIX VERSION SOURCE_DIR PUBLIC_URL
source "$(dirname "$0")/checks.sh"
prefix=$1 version=$2 source_dir=$3 public_url=$4
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml

# validate-tree also reads the launcher the metainfo names.
appstreamcli validate-tree --no-net --strict --pedantic "$prefix" > "$scratch/report" 2>&1 ||
  { fail "appstreamcli validate-tree rejects $prefix:"; cat "$scratch/report" >&2; }

value() { xmllint --xpath "string($1)" "$metainfo"; }
values() { xmllint --xpath "$1" "$metainfo" | sed 's/<[^>]*>/\n/g' | sed '/^$/d'; }

expect_eq "$(value /component/id)" "$app_id" "id"
launcher=$(value "/component/launchable[@type='desktop-id']")
[[ -f "$prefix/share/applications/$launcher" ]] || fail "launchable $launcher is not installed"

# Releases are listed newest first.
expect_eq "$(value '/component/releases/release[1]/@version')" "$version" "newest release"

provided=$(values '/component/provides/binary' | sort)
expect_eq "$(echo $provided)" "$(echo $(ls "$prefix/bin" | sort))" "provided binaries"
defined=$(defined_mime_types "$prefix/share/mime/packages/$app_id.xml")
expect_eq "$(echo $(values '/component/provides/mediatype'))" "$(echo $defined)" "provided media types"

image=$(value "/component/screenshots/screenshot[@type='default']/image")
file=$source_dir/${image#"$public_url"/}
if [[ "$image" != "$public_url"/* || ! -f "$file" ]]; then
  fail "the screenshot $image is not a file of the source tree published at $public_url"
else
  size="$(value "/component/screenshots/screenshot[@type='default']/image/@width")x"
  size+="$(value "/component/screenshots/screenshot[@type='default']/image/@height")"
  expect_eq "$size" "$(identify -format '%wx%h' "$file")" "screenshot size"
fi
finish
