# Sourced by the test scripts: runs ctest with lines a person can read, and keeps one tally of
# passed, failed and skipped tests over every tree of a run, so that the run ends with one line,
# "N passed, N failed".
#
#   run_ctest WHAT COMMAND...   COMMAND is a ctest call, maybe behind env or xvfb-run; WHAT
#                               names the tree in the tally ("native", "ThreadSanitizer")
#   tally_add WHAT PASSED FAILED [SKIPPED]
#                               counts checks that do not go through ctest
#   print_tally                 a line per tree, then the total as the last line
#
# A script run from a test script adds to its tally (DRISSEL_TEST_TALLY names the file); the
# script that started the tally prints it when it ends, however it ends, from its EXIT trap: a
# script that needs a trap of its own calls tally_at_exit from it.

if [ -z "${DRISSEL_TEST_TALLY:-}" ]; then
  DRISSEL_TEST_TALLY="$(mktemp)"
  export DRISSEL_TEST_TALLY
  trap 'tally_at_exit $?' EXIT
fi

tally_add() {
  printf '%s %s %s %s\n' "$2" "$3" "${4:-0}" "$1" >> "$DRISSEL_TEST_TALLY"
}

print_tally() {
  awk '
    { passed += $1; failed += $2; skipped += $3
      what = $0; sub(/^[0-9]+ [0-9]+ [0-9]+ /, "", what)
      printf "%s: %d passed, %d failed%s\n", what, $1, $2, ($3 > 0 ? ", " $3 " skipped" : "") }
    END { printf "%d passed, %d failed\n", passed, failed }' "$DRISSEL_TEST_TALLY"
}

tally_at_exit() {
  echo
  [ "$1" = 0 ] || echo "$(basename "$0") stopped before the end (exit status $1); the tests that ran:"
  print_tally
  rm -f "$DRISSEL_TEST_TALLY"
}

# ctest's result lines pad every name with dots to the longest one, and announce each test
# before its result: here each test is one line, its result first, its name last.
readable_ctest() {
  awk '
    /^ *Start +[0-9]+: / { next }
    match($0, /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /) {
      counter = substr($0, 1, RLENGTH); sub(/ Test.*/, "", counter); gsub(/ /, "", counter)
      rest = substr($0, RLENGTH + 1)
      if (match(rest, / [0-9.]+ sec$/)) {
        seconds = substr(rest, RSTART + 1, RLENGTH - 5); rest = substr(rest, 1, RSTART - 1)
        if (match(rest, / \.* *(\*\*\*)?[^.]*$/)) {
          name = substr(rest, 1, RSTART - 1); status = substr(rest, RSTART)
          sub(/^ \.* *(\*\*\*)?/, "", status); sub(/ +$/, "", status)
          printf "%9s  %-8s %6s s  %s\n", counter, status, seconds, name
          fflush(); next
        }
      }
    }
    { print; fflush() }'
}

# The tests of one junit file that were skipped, each with the reason its program gave.
skipped_with_reasons() {
  awk '
    function text(s) { gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&amp;/, "\\&", s); return s }
    /<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/" classname=.*/, "", name)
                   skipped = 0; reason = "" }
    /<skipped/ { skipped = 1 }
    skipped && reason == "" && /: Skipped$/ { if ((getline line) > 0) reason = line }
    /<\/testcase>/ { if (skipped) printf "  skipped: %s%s\n", text(name), reason == "" ? "" : " (" text(reason) ")" }' "$1"
}

run_ctest() {
  local what="$1" junit status tests failures skipped disabled
  shift
  junit="$(mktemp)"
  set +e
  "$@" --output-junit "$junit" 2>&1 | readable_ctest
  status=${PIPESTATUS[0]}
  set -e

  attribute() { grep -o -m 1 "$1=\"[0-9]*\"" "$junit" | grep -o '[0-9]*' || echo 0; }
  if [ -s "$junit" ]; then
    tests="$(attribute tests)"
    failures="$(attribute failures)"
    skipped="$(attribute skipped)"
    disabled="$(attribute disabled)"
    skipped_with_reasons "$junit"
    # ctest can fail without a failing test (none found, a timeout before the first); that counts too.
    [ "$status" = 0 ] || [ "$failures" != 0 ] || failures=1
    tally_add "$what" $((tests - failures - skipped - disabled)) "$failures" $((skipped + disabled))
  else
    echo "$what: ctest wrote no results (exit status $status)"
    tally_add "$what" 0 1
    [ "$status" != 0 ] || status=1
  fi
  rm -f "$junit"
  return "$status"
}
