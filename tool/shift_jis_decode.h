// Shift_JIS to Unicode, for disk names: the names of D88 images of Japanese
// disks are often Shift_JIS, and a person is shown them as the characters
// they are. Only what a name can hold is known: ASCII, the half-width
// katakana and the double-byte characters of JIS X 0208.
#ifndef TOOL_SHIFT_JIS_DECODE_H
#define TOOL_SHIFT_JIS_DECODE_H

#include <cstddef>
#include <cstdint>

// Decodes the character at bytes (length bytes available): returns how many
// bytes it takes (1 or 2) and its code point, or 0 when the bytes there are
// no Shift_JIS character (a lone lead byte, an unassigned code). 0x5C and
// 0x7E are taken as the ASCII characters, as Japanese systems show file
// names. Control characters decode as themselves: showing them is the
// caller's choice.
size_t DecodeShiftJis(const uint8_t* bytes, size_t length, char32_t& codePoint);

// Writes codePoint as UTF-8 into out (at least 4 bytes); returns the length.
size_t EncodeUtf8(char32_t codePoint, char* out);

#endif
