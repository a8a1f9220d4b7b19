# The launcher is a valid desktop entry that starts the installed program with the files it is
# given, shows the installed icon and opens the file type the MIME package defines.
# Usage: desktop_entry_test.sh PREFIX
source "$(dirname "$0")/checks.sh"
prefix=$1
entry=$prefix/share/applications/$app_id.desktop

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $entry"
[[ -z "$report" ]] || fail "desktop-file-validate: $report"

key() { sed -n "s/^$1=//p" "$entry"; }

exec_line=$(key Exec)
expect_eq "$exec_line" "tagwright %F" "Exec"
[[ -x "$prefix/bin/${exec_line%% *}" ]] || fail "Exec names '${exec_line%% *}', not an installed program"

icon=$(key Icon)
expect_eq "$icon" "$app_id" "Icon"
[[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ]] || fail "no scalable icon named $icon"
[[ -f "$prefix/share/icons/hicolor/symbolic/apps/$icon-symbolic.svg" ]] ||
  fail "no symbolic icon named $icon-symbolic"

keywords=";$(key Keywords)"
for word in FIX log trading; do
  [[ "$keywords" == *";$word;"* ]] || fail "Keywords lack $word: $keywords"
done

defined=$(defined_mime_types "$prefix/share/mime/packages/$app_id.xml")
IFS=';' read -ra opened <<< "$(key MimeType)"
((${#opened[@]} > 0)) || fail "the launcher opens no file type"
for type in "${opened[@]}"; do
  grep -qxF "$type" <<< "$defined" || fail "MimeType $type is not defined by the installed MIME package"
done
finish
