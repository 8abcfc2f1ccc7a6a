// The tool's texts in Shift_JIS, through the JIS X 0208 table that decodes
// disk names, read the other way: one table in the program and in the page.
// A test converts every text with the system's own converter and compares,
// so a text with a character that the table lacks fails at once.
#include "shift_jis.h"

#include <cstdint>

#include "shift_jis_decode.h"
#include "utf8.h"

bool ToShiftJis(const char* utf8, char* out, size_t room) {
  const auto* text = reinterpret_cast<const unsigned char*>(utf8);
  size_t used = 0;
  while (*text != 0) {
    uint8_t code[2] = {};
    size_t width = 0;
    const size_t length = Utf8SequenceLength(text);
    if (length == 0) {
      // A broken sequence is one '?': its lead byte and what continues it.
      ++text;
      while ((*text & 0xC0) == 0x80) ++text;
    } else {
      width = EncodeShiftJis(Utf8CodePoint(text, length), code);
      text += length;
    }
    if (width == 0) {
      code[0] = '?';
      width = 1;
    }
    if (used + width >= room) return false;
    for (size_t i = 0; i < width; ++i) out[used++] = static_cast<char>(code[i]);
  }
  if (used >= room) return false;
  out[used] = '\0';
  return true;
}
