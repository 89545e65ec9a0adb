#!/bin/sh
# Builds cp932_windows.exe with the checker's table and runs it under wine: the table must give
# back what Windows' own conversion gives back, pair for pair.
#   cp932_windows.sh MINGW_GXX WINE SOURCE_DIR WORK_DIR
set -eu
gxx=$1 wine=$2 source=$3 work=$4
mkdir -p "$work"
"$gxx" -std=c++20 -O2 -static -I"$source/src" -o "$work/cp932_windows.exe" \
  "$source/tests/support/cp932_windows.cpp" "$source/src/check/bytes/cp932.cpp"
WINEDEBUG=-all exec "$wine" "$work/cp932_windows.exe"
