#!/usr/bin/env bash
# Builds the fuzz targets under OSS-Fuzz's build contract, for an OSS-Fuzz
# project's build.sh to call: the compiler and its flags come from CXX and
# CXXFLAGS (which carry the sanitizers and the coverage already, so the
# build adds none of its own), the engine is linked with $LIB_FUZZING_ENGINE,
# and each *_fuzzer lands in $OUT with its seed corpus
# (<target>_seed_corpus.zip: the generated seeds and every kept finding of
# fuzz/regressions) and its dictionary (<target>.dict).
#   OUT=... CXX=clang++ CXXFLAGS=... LIB_FUZZING_ENGINE=... fuzz/build.sh
# The build directory is $WORK/qdf4game-fuzz ($WORK as OSS-Fuzz gives it; a
# temporary directory, removed afterwards, when WORK is not set).
# FUZZ_BUILD_JOBS bounds the build's parallel jobs (all cores unless given).
# CC and CFLAGS are not used: the project has no C sources.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
: "${OUT:?OUT must name the directory for the targets}"
: "${CXX:?CXX must name the C++ compiler}"
: "${LIB_FUZZING_ENGINE:?LIB_FUZZING_ENGINE must say how to link the fuzzing engine}"
if [ -n "${WORK:-}" ]; then
  build=$WORK/qdf4game-fuzz
else
  build=$(mktemp -d "${TMPDIR:-/tmp}/qdf4game-fuzz-build-XXXXXX")
  trap 'rm -rf "$build"' EXIT
fi
mkdir -p "$OUT"

# Build type None: the environment's flags alone decide optimisation and
# debug information.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_CXX_FLAGS="${CXXFLAGS:-}" \
  -DQDF4GAME_FUZZ=ON -DQDF4GAME_FUZZ_SANITIZE=OFF \
  -DQDF4GAME_FUZZING_ENGINE="$LIB_FUZZING_ENGINE" -DBUILD_TESTING=OFF
targets=$("$root/fuzz/run" --targets)
# shellcheck disable=SC2086
cmake --build "$build" --target $targets make_seeds -j "${FUZZ_BUILD_JOBS:-$(nproc)}"

seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds"
# An instrumented seed writer would leave its coverage profile among the
# seeds (it works in the seed directory).
LLVM_PROFILE_FILE=$build/make_seeds.profraw "$build/fuzz/make_seeds" "$seeds"

for target in $targets; do
  cp "$build/fuzz/$target" "$OUT/$target"
  cp "$build/fuzz/$target.dict" "$OUT/$target.dict"
  corpus=$OUT/${target}_seed_corpus.zip
  rm -f "$corpus"
  # Flat, as the fuzzer reads it; the kept findings are named for their
  # target, so no name is taken twice.
  zip -q -j "$corpus" "$seeds/$target"/* "$root/fuzz/regressions"/*
  echo "$OUT/$target: $(unzip -Z1 "$corpus" | wc -l) seeds, $(grep -c '^[a-z]' "$OUT/$target.dict") dictionary entries"
done
