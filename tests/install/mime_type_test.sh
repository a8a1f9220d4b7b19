# The FIX log type is valid shared-mime-info XML, and once in a MIME database next to the
# system's, GIO (what file managers ask) tells FIX logs from other text files by name and by
# content, while other files keep their types.
# Usage: mime_type_test.sh PREFIX
source "$(dirname "$0")/checks.sh"
prefix=$1
package=$prefix/share/mime/packages/$app_id.xml
fix_type=$(defined_mime_types "$package")

# The rules are the DTD shared-mime-info ships inside its own package file.
system_package=/usr/share/mime/packages/freedesktop.org.xml
sed -n '/<!DOCTYPE mime-info \[/,/^\]>/p' "$system_package" | sed '1d;$d' > "$scratch/mime-info.dtd"
[[ -s "$scratch/mime-info.dtd" ]] || fail "no DTD found in $system_package"
xmllint --noout --dtdvalid "$scratch/mime-info.dtd" "$package" || fail "$package breaks the DTD"

data=$scratch/data
mkdir -p "$data/mime/packages" "$scratch/files"
cp "$package" "$data/mime/packages/"
XDG_DATA_HOME=$data update-mime-database "$data/mime" 2> "$scratch/update" || fail "update-mime-database failed"
[[ ! -s "$scratch/update" ]] || fail "update-mime-database: $(cat "$scratch/update")"

prose=$(printf 'A line of prose that is not FIX at all. %.0s' {1..30})
# name|content (printf format)|type
cases=(
  "session|8=FIX.4.2\0019=5\00135=0\00110=000\001|$fix_type"
  "fix-out.20261215|8=FIX.4.4|9=5|35=0|10=000|\n|$fix_type"
  "engine-20261215|20261215-09:30:00.000 : 8=FIX.4.4|9=5|35=0|10=000|\n|$fix_type"
  "fixt|8=FIXT.1.1^A9=5^A35=0^A10=000^A\n|$fix_type"
  "orders.fix|not a message\n|$fix_type"
  "app.log|2026-12-15 09:30:00 INFO started\n|text/x-log"
  "notes|Milk, bread, eggs.\n|text/plain"
  "quoted|$prose 8=FIX.4.2|9=5|\n|text/plain"
)
for case in "${cases[@]}"; do
  name=${case%%|*}
  expected=${case##*|}
  content=${case#*|}
  content=${content%|*}
  printf "$content" > "$scratch/files/$name"
  actual=$(XDG_DATA_HOME=$data XDG_DATA_DIRS=/usr/share gio info -a standard::content-type \
             "$scratch/files/$name" | sed -n 's/^ *standard::content-type: //p')
  expect_eq "$actual" "$expected" "type of '$name'"
done
finish
