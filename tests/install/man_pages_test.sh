# Each installed manual page renders without a groff warning, has the sections a reader looks
# for, is of the installed program's version and names every option its --help lists. The
# examples of the terminal programs run as written, in a folder holding the logs they name.
# Usage: man_pages_test.sh PREFIX TERMINAL_PROGRAM...
source "$(dirname "$0")/checks.sh"
prefix=$(realpath "$1")
shift
terminal_programs=" $* "

# A small log with the order the examples look for; "|" separates its fields.
sample_log='8=FIX.4.2|9=40|35=D|49=BUY|56=SELL|11=ORD42|54=1|55=IBM|10=000|
8=FIX.4.2|9=5|35=0|49=BUY|56=SELL|10=000|
'

for page in "$prefix"/share/man/man1/*.1.gz; do
  program=$(basename "$page" .1.gz)
  binary=$prefix/bin/$program
  [[ -x "$binary" ]] || { fail "$page documents $program, which is not installed"; continue; }

  # man -l shows the page as a reader sees it but drops groff's warnings: groff gives those.
  text=$(MANWIDTH=80 man -l "$page")
  zcat "$page" | groff -man -Tutf8 -ww -z 2> "$scratch/warnings"
  [[ ! -s "$scratch/warnings" ]] || fail "$page renders with warnings: $(cat "$scratch/warnings")"
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -qx "$section" <<< "$text" || fail "$page has no $section section"
  done
  roff=$(zcat "$page")
  grep -q "^\.TH .*\"$("$binary" --version)\"" <<< "$roff" ||
    fail "$page is not of $("$binary" --version)"
  # Each option of --help starts a line of the page, where it is explained.
  for option in $("$binary" --help | grep -oE '^ +--[a-z][a-z-]*' | sort -u); do
    grep -qE "^ +$option( |$)" <<< "$text" || fail "$page does not explain $option"
  done
  # The synopsis names each of them but --help and --version.
  synopsis=$(sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/p' <<< "$text")
  for option in $("$binary" --help | grep -oE '^ +--[a-z][a-z-]*' | sort -u); do
    [[ "$option" == --help || "$option" == --version ]] && continue
    grep -qE -- "$option([] ]|$)" <<< "$synopsis" || fail "$page's synopsis omits $option"
  done
  # A window's page lists every key the window answers, each starting a line of its KEYS section.
  if [[ "$terminal_programs" != *" $program "* ]]; then
    keys=$(sed -n '/^KEYS$/,/^[A-Z]/p' <<< "$text")
    for key in Ctrl+F Enter Shift+Enter Escape Ctrl+O Ctrl+Shift+C Ctrl+, Up Down PageUp PageDown Home End; do
      grep -qE "^ +([^ ]+, )?$(sed 's/[+.]/\\&/g' <<< "$key")(,| |$)" <<< "$keys" || fail "$page's KEYS do not list $key"
    done
  fi

  [[ "$terminal_programs" == *" $program "* ]] || continue
  examples=$(sed -n '/^\.SH EXAMPLES/,/^\.SH /s/^\.B //p' <<< "$roff" | sed 's/\\-/-/g')
  [[ -n "$examples" ]] || fail "$page gives no example to run"
  while IFS= read -r example; do
    folder=$scratch/example
    rm -rf "$folder" && mkdir -p "$folder"
    for log in $(grep -oE '[A-Za-z0-9_.-]+\.log' <<< "$example"); do
      printf '%s' "$sample_log" > "$folder/$log"
    done
    output=$(cd "$folder" && PATH="$prefix/bin:$PATH" bash -c "$example" 2>&1) ||
      fail "example '$example' fails: $output"
    grep -q 'ORD42' <<< "$output" || fail "example '$example' printed no decoded order: $output"
  done <<< "$examples"
done
finish
