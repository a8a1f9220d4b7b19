# Both icons render through gdk-pixbuf, the loader GTK uses, into a 16 px image that is neither
# empty nor a full square; the symbolic one uses one colour only, so the theme can recolour it.
# Usage: icons_test.sh PREFIX
source "$(dirname "$0")/checks.sh"
prefix=$1
icons=$prefix/share/icons/hicolor

for icon in "$icons/scalable/apps/$app_id.svg" "$icons/symbolic/apps/$app_id-symbolic.svg"; do
  png=$scratch/$(basename "$icon").png
  if ! gdk-pixbuf-thumbnailer -s 16 "$icon" "$png"; then
    fail "$icon does not render"
    continue
  fi
  expect_eq "$(identify -format '%wx%h' "$png")" "16x16" "size of $(basename "$icon") at 16 px"
  # The mean opacity: 0 is an empty image, 1 a full square with nothing cut out.
  coverage=$(convert "$png" -alpha extract -format '%[fx:mean]' info:)
  awk -v c="$coverage" 'BEGIN { exit !(c > 0.3 && c < 0.95) }' ||
    fail "$(basename "$icon") at 16 px covers $coverage of its square"
done

colours=$(grep -oiE '#[0-9a-f]{3,6}\b' "$icons/symbolic/apps/$app_id-symbolic.svg" | sort -u)
expect_eq "$(wc -l <<< "$colours")" "1" "colours of the symbolic icon ($(echo $colours))"
finish
