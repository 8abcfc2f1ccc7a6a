#!/usr/bin/env bash
# The whole run on the sample under valgrind's memcheck: any memory error or
# leak fails, and so does any exit status but 0.
#   valgrind_sample.sh VALGRIND QDF4GAME MAKE_SAMPLE
set -euo pipefail
valgrind=$1 tool=$2 make_sample=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
"$make_sample" .
"$valgrind" --tool=memcheck --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
  --errors-for-leak-kinds=all --track-fds=yes --quiet "$tool" SAMPLE.D88 > stdout.sjis
cmp -s <(head -c 348848 QDF4GAME.D88 | wc -c) <(echo 348848)
echo "memcheck clean; $(wc -l < stdout.sjis) lines on standard output"
