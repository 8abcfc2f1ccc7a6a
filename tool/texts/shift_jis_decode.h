// Shift_JIS and Unicode, both ways, for what a name and the tool's texts can
// hold: ASCII, the half-width katakana and the double-byte characters of
// JIS X 0208. The names of D88 images of Japanese disks are often Shift_JIS,
// and a person is shown them as the characters they are; the tool's texts
// reach pipes and files as Shift_JIS.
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

// The reverse: writes the Shift_JIS bytes of codePoint into out (room for
// 2) and returns how many (1 or 2), or 0 for a character that Shift_JIS
// does not hold.
size_t EncodeShiftJis(char32_t codePoint, uint8_t* out);

#endif
