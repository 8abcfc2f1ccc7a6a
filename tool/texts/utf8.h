// UTF-8, read and written in one place: the tool's texts are UTF-8, and so
// are the names a person is shown on a UTF-8 terminal, in a Windows console,
// in the page and in the list's JSON.
#ifndef TOOL_UTF8_H
#define TOOL_UTF8_H

#include <cstddef>

// The length (1 to 4) of the well-formed UTF-8 sequence at text, or 0 where
// the bytes there form no character: no overlong forms, no surrogates,
// nothing past U+10FFFF. Reads no byte past the first one that breaks the
// sequence, so a zero byte ends any sequence.
size_t Utf8SequenceLength(const unsigned char* text);

// The code point of the well-formed sequence at text, of the length that
// Utf8SequenceLength told.
char32_t Utf8CodePoint(const unsigned char* text, size_t length);

// Writes codePoint as UTF-8 into out (at least 4 bytes); returns the length.
size_t EncodeUtf8(char32_t codePoint, char* out);

#endif
