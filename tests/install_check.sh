#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the layout: the tool in
# bin/, runnable, and its manual page in share/man/man1/, free of warnings.
#   install_check.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/qdf4game"
status=0
"$prefix/bin/qdf4game" 2>/dev/null || status=$?
test "$status" = 1
page=$prefix/share/man/man1/qdf4game.1
test -f "$page"
warnings=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "$warnings" >&2
  exit 1
fi
echo "installed: bin/qdf4game, share/man/man1/qdf4game.1"
