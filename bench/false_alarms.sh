#!/bin/sh
# The checker's findings against its model of the INI reader, on the checker's own tables (the
# stories its tests give it) and on the fuzz corpus: entries left to the finding of last resort,
# and false alarms (entries the model reads back exactly under an error, a warning or a mark).
#   bench/false_alarms.sh [BUILD_DIR] [TEST_BUILD_DIR]
# BUILD_DIR holds bench/check_counts (the bench preset's), TEST_BUILD_DIR the tests (the test
# preset's).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build/bench}
tests=${2:-$here/build/test}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tables"
STORY2INI_KEEP_STORIES="$work/tables" "$tests/tests/check_tests" >/dev/null 2>&1 || true
echo "the checker's tables:"
"$bin/bench/check_counts" "$work"/tables/* | tail -1
echo "the fuzz corpus:"
"$bin/bench/check_counts" "$here"/tests/fuzz/corpus/check/* | tail -1
