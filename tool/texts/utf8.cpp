// The one reader of UTF-8 sequences that the escaping of names, the list's
// JSON and the conversion of the texts to Shift_JIS share, so that they agree
// on what is a character.
#include "utf8.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

size_t Utf8SequenceLength(const unsigned char* text) {
  const unsigned char lead = text[0];
  if (lead < 0x80) return 1;
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(text[i])) return 0;
  }
  if ((lead == 0xE0 && text[1] < 0xA0) || (lead == 0xED && text[1] >= 0xA0) ||
      (lead == 0xF0 && text[1] < 0x90) || (lead == 0xF4 && text[1] >= 0x90)) {
    return 0;
  }
  return length;
}

char32_t Utf8CodePoint(const unsigned char* text, size_t length) {
  if (length <= 1) return text[0];
  // The lead byte keeps 7 - length bits of the code point.
  char32_t codePoint = text[0] & (0x7Fu >> length);
  for (size_t i = 1; i < length; ++i) codePoint = codePoint << 6 | (text[i] & 0x3Fu);
  return codePoint;
}

size_t EncodeUtf8(char32_t codePoint, char* out) {
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  if (codePoint < 0x80) {
    bytes[0] = static_cast<unsigned char>(codePoint);
    return 1;
  }
  if (codePoint < 0x800) {
    bytes[0] = static_cast<unsigned char>(0xC0 | codePoint >> 6);
    bytes[1] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint < 0x10000) {
    bytes[0] = static_cast<unsigned char>(0xE0 | codePoint >> 12);
    bytes[1] = static_cast<unsigned char>(0x80 | (codePoint >> 6 & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    return 3;
  }
  bytes[0] = static_cast<unsigned char>(0xF0 | codePoint >> 18);
  bytes[1] = static_cast<unsigned char>(0x80 | (codePoint >> 12 & 0x3F));
  bytes[2] = static_cast<unsigned char>(0x80 | (codePoint >> 6 & 0x3F));
  bytes[3] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
  return 4;
}
