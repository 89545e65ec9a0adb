#!/bin/sh
# Runs a command once the 32-bit wine is set up in DIR (.ci/wine32-setup), and is skipped (77)
# with the reason when it is not: the set-up says why it could not be made.
#   under_wine32.sh DIR COMMAND...
set -eu
dir=$1
shift
if [ ! -f "$dir/ready" ]; then
  echo "skipped: no 32-bit wine in $dir (its set-up was skipped: see wine32_setup)"
  exit 77
fi
exec "$@"
