// The breaking of a line for a console that wraps at its last column.
#include "host_console_wrap.h"

#include <cstring>

namespace {

// A label that may open a line ("hint: ") is at most this wide, colon and
// space included; a longer first word with a colon is no label.
constexpr int kWidestLabel = 16;

}  // namespace

int ConsoleColumnsOf(unsigned codePoint) {
  if (codePoint >= 0x0300 && codePoint <= 0x036F) return 0;  // combining marks
  if (codePoint == 0x3099 || codePoint == 0x309A) return 0;  // kana voicing marks
  if (codePoint >= 0x1100 && codePoint <= 0x115F) return 2;
  if (codePoint >= 0x2E80 && codePoint <= 0x303E) return 2;
  if (codePoint >= 0x3041 && codePoint <= 0x33FF) return 2;
  if (codePoint >= 0x3400 && codePoint <= 0x4DBF) return 2;
  if (codePoint >= 0x4E00 && codePoint <= 0x9FFF) return 2;
  if (codePoint >= 0xA000 && codePoint <= 0xA4CF) return 2;
  if (codePoint >= 0xAC00 && codePoint <= 0xD7A3) return 2;
  if (codePoint >= 0xF900 && codePoint <= 0xFAFF) return 2;
  if (codePoint >= 0xFE30 && codePoint <= 0xFE4F) return 2;
  if (codePoint >= 0xFF00 && codePoint <= 0xFF60) return 2;
  if (codePoint >= 0xFFE0 && codePoint <= 0xFFE6) return 2;
  if (codePoint >= 0x20000 && codePoint <= 0x3FFFD) return 2;
  return 1;
}

namespace {

// One character of UTF-8 at text (before end): its code point and length.
// A byte that starts no valid sequence is taken alone, as one column.
unsigned Decode(const char* text, const char* end, size_t& length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  unsigned lead = bytes[0];
  size_t expected = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
  if (expected <= 1 || static_cast<size_t>(end - text) < expected) {
    length = 1;
    return expected == 1 ? lead : 0xFFFD;
  }
  unsigned codePoint = lead & (0x7F >> expected);
  for (size_t i = 1; i < expected; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) {
      length = 1;
      return 0xFFFD;
    }
    codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
  }
  length = expected;
  return codePoint;
}

// Punctuation that closes what stands before it: a line never starts with it.
bool ClosesAPhrase(unsigned codePoint) {
  static const unsigned kClosing[] = {
      '.',    ',',    ':',    ';',    ')',    ']',    '!',    '?',    '"',    0x3001,
      0x3002, 0x300D, 0x300F, 0x3011, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF01, 0xFF1F,
      0x30FC, 0x30FB, 0x3063, 0x3083, 0x3085, 0x3087, 0x30C3, 0x30E3, 0x30E5, 0x30E7,
      0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9};
  for (unsigned closing : kClosing) {
    if (codePoint == closing) return true;
  }
  return false;
}

// Appends with a bound; false once out is full.
struct Output {
  char* out;
  size_t room;
  size_t length = 0;
  bool Put(const char* bytes, size_t count) {
    if (count >= room - length) return false;
    std::memcpy(out + length, bytes, count);
    length += count;
    return true;
  }
  bool PutSpaces(int count) {
    for (int i = 0; i < count; ++i) {
      if (!Put(" ", 1)) return false;
    }
    return true;
  }
};

// How far in a broken line goes on: past its leading spaces and its label.
int IndentOf(const char* line, const char* end) {
  int spaces = 0;
  const char* at = line;
  while (at < end && *at == ' ') {
    ++spaces;
    ++at;
  }
  int labelColumns = 0;
  while (at < end && *at != ' ') {
    size_t length = 0;
    unsigned codePoint = Decode(at, end, length);
    labelColumns += ConsoleColumnsOf(codePoint);
    at += length;
    if (codePoint == ':' && at < end && *at == ' ') {
      int withSpace = labelColumns + 1;
      return withSpace <= kWidestLabel ? spaces + withSpace : spaces;
    }
  }
  return spaces;
}

// One line (no '\n' in it) to out, broken where it must be.
// column is where the console's cursor stands as it begins.
bool BreakLine(const char* line, const char* end, int columns, int column, Output& out) {
  const int limit = columns - 1;
  // A piece that goes on a line begun before knows nothing of its label.
  const int indent = column == 0 ? IndentOf(line, end) : 0;
  const int carried = indent < limit / 2 ? indent : 0;
  const char* start = line;  // of the part not yet written
  int used = column;         // columns taken on the console line before start
  for (;;) {
    // The last place before the part gets too wide where it may break: the
    // part ends at breakAt, the next starts at resumeAt.
    const char* breakAt = nullptr;
    const char* resumeAt = nullptr;
    bool tooWide = false;
    int taken = used;
    unsigned previous = 0;
    bool previousWide = false;
    for (const char* at = start; at < end;) {
      size_t length = 0;
      unsigned codePoint = Decode(at, end, length);
      int width = ConsoleColumnsOf(codePoint);
      bool wide = width == 2;
      // Where a piece goes on a line begun before, its first space may break.
      bool mayBreakHere = at > start ? previous != ' ' : used > 0 && codePoint == ' ';
      if (mayBreakHere) {
        if (codePoint == ' ') {
          breakAt = at;
          resumeAt = at + 1;
        } else if ((wide || previousWide) && !ClosesAPhrase(codePoint)) {
          breakAt = at;
          resumeAt = at;
        }
      }
      // A word wider than a line breaks at its first chance.
      if (tooWide && breakAt != nullptr) break;
      if (!tooWide && codePoint != ' ' && taken + width > limit) {
        tooWide = true;
        if (breakAt != nullptr) break;
      }
      taken += width;
      previous = codePoint;
      previousWide = wide;
      at += length;
    }
    if (!tooWide || breakAt == nullptr) return out.Put(start, static_cast<size_t>(end - start));
    // Spaces at the break go with it.
    while (resumeAt < end && *resumeAt == ' ') ++resumeAt;
    if (!out.Put(start, static_cast<size_t>(breakAt - start))) return false;
    if (resumeAt >= end) return true;
    if (!out.Put("\n", 1) || !out.PutSpaces(carried)) return false;
    used = carried;
    start = resumeAt;
  }
}

}  // namespace

size_t BreakForConsole(const char* text, size_t length, int columns, int column, char* out,
                       size_t room) {
  if (room == 0) return 0;
  Output output{out, room};
  const char* end = text + length;
  const char* line = text;
  while (line < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', end - line));
    if (lineEnd == nullptr) lineEnd = end;
    bool put = columns >= 20 ? BreakLine(line, lineEnd, columns, column, output)
                             : output.Put(line, static_cast<size_t>(lineEnd - line));
    if (!put) return 0;
    if (lineEnd < end && !output.Put("\n", 1)) return 0;
    line = lineEnd + 1;
    column = 0;
  }
  out[output.length] = '\0';
  return output.length;
}
