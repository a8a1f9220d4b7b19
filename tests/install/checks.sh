# Sourced by the install tests. A test goes on after a failed check, so one run names every
# problem, and ends with `finish`. Each test gets a scratch folder, removed when it exits.
# Checks look at what a command printed; a pipeline's status would also count a reader that
# stopped early (grep -q) as a failure, so pipefail stays off.
set -u

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# expect_eq ACTUAL EXPECTED WHAT
expect_eq() {
  [[ "$1" == "$2" ]] || fail "$3: expected '$2', got '$1'"
}
finish() {
  if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

app_id=org.tagwright.Tagwright

# The types a shared-mime-info package file defines, one a line.
defined_mime_types() {
  xmllint --xpath "//*[local-name()='mime-type']/@type" "$1" | sed -n 's/.*type="\([^"]*\)".*/\1/p'
}
