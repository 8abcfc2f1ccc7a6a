// What the page asks the tool before a run: how a loader file of a given size
// fills its sectors, by the tool's own rule, so that the page warns about a
// short or empty loader file without a second copy of the sizes.
#include <emscripten.h>

#include <cstdint>

#include "loader_files.h"

namespace {

// The page reads the judgement as a number: 0 empty, 1 short, 2 whole, 3 longer.
int32_t AsNumber(LoaderFit fit) {
  switch (fit) {
    case LoaderFit::kEmpty:
      return 0;
    case LoaderFit::kShort:
      return 1;
    case LoaderFit::kWhole:
      return 2;
    case LoaderFit::kLonger:
      return 3;
  }
  return 0;
}

}  // namespace

extern "C" {

// A size passed from JavaScript is a double: a file may be larger than 2 GiB.
EMSCRIPTEN_KEEPALIVE int32_t JudgeIplFile(double length) {
  return AsNumber(JudgeLoaderFile(static_cast<int64_t>(length), kIplLength));
}

EMSCRIPTEN_KEEPALIVE int32_t JudgeIpl2File(double length) {
  return AsNumber(JudgeLoaderFile(static_cast<int64_t>(length), kIpl2Length));
}

EMSCRIPTEN_KEEPALIVE int32_t IplFileLength() { return kIplLength; }

EMSCRIPTEN_KEEPALIVE int32_t Ipl2FileLength() { return kIpl2Length; }

}  // extern "C"
