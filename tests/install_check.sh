#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that exactly the files
# a package holds are there, each usable: the tool, which runs and tells its
# version; its manual pages, English and Japanese, compressed and free of
# warnings; the licence as the copyright file; the changelog, compressed,
# beginning with this version.
#   install_check.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$prefix"

expected="bin/qdf4game
share/doc/qdf4game/changelog.gz
share/doc/qdf4game/copyright
share/man/ja/man1/qdf4game.1.gz
share/man/man1/qdf4game.1.gz"
found=$(find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [ "$found" != "$expected" ]; then
  echo "installed files differ from the package's:" >&2
  diff <(echo "$expected") <(echo "$found") >&2 || true
  exit 1
fi

test -x bin/qdf4game
status=0
bin/qdf4game 2>/dev/null || status=$?
test "$status" = 1
said=$(bin/qdf4game --version)
if [ "$said" != "qdf4game $version" ]; then
  echo "qdf4game --version says '$said', the project is $version" >&2
  exit 1
fi

for page in share/man/man1/qdf4game.1.gz share/man/ja/man1/qdf4game.1.gz; do
  gzip -t "$page"
  warnings=$(gzip -dc "$page" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page: $warnings" >&2
    exit 1
  fi
done

# man finds the Japanese page for man -L ja, the English one otherwise.
if command -v man >/dev/null; then
  for asked in en ja; do
    wanted=$prefix/share/man/man1/qdf4game.1.gz
    [ "$asked" = en ] || wanted=$prefix/share/man/ja/man1/qdf4game.1.gz
    found=$(env -u LC_ALL -u LC_MESSAGES LANG=C MANPATH="$prefix/share/man" man -L "$asked" -w qdf4game)
    if [ "$found" != "$wanted" ]; then
      echo "man -L $asked finds '$found', not $wanted" >&2
      exit 1
    fi
  done
fi

cmp share/doc/qdf4game/copyright "$source/LICENSE"
entry=$(gzip -dc share/doc/qdf4game/changelog.gz | head -n 1)
case $entry in
  "qdf4game ($version) "*) ;;
  *)
    echo "the changelog begins '$entry', not with version $version" >&2
    exit 1
    ;;
esac
echo "installed: bin/qdf4game ($said), its manual pages, copyright and changelog"
