#!/bin/sh
# Keeps one wine server running for a whole test run. A server that exits between two runs of
# the program races the next start, which then fails ("recvmsg: Connection reset by peer").
#   wine_server.sh start WINE64 WINESERVER   creates the prefix if needed, starts the server
#   wine_server.sh stop WINESERVER            stops it
set -eu
prefix=${WINEPREFIX:-$HOME/.wine}
case $1 in
  start)
    mkdir -p "$prefix"
    # The server outlives this script: it must not hold the caller's output open.
    "$3" -p </dev/null >/dev/null 2>&1
    WINEDEBUG=-all "$2" wineboot --init </dev/null >/dev/null 2>&1
    ;;
  stop)
    # Nothing to stop when the start failed; that failure has been reported already.
    "$2" -k || true
    ;;
esac
