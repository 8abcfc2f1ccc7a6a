// A disk name as the list shows it: Shift_JIS decoded where it decodes, and
// each byte that is no character, or a control character, escaped as \xHH,
// as a shell's $'...' types it back. The shown form is in the encoding of
// the stream it goes to, since names pass through the texts as they are.
#ifndef TOOL_LIST_NAMES_H
#define TOOL_LIST_NAMES_H

#include <cstddef>
#include <cstdio>

enum class NameEncoding { kUtf8, kShiftJis, kAscii };

// The encoding in which a name reaches stream inside one of the list's texts
// (console.h, Reader::kAPerson).
NameEncoding NameEncodingFor(FILE* stream);

// The longest shown form of a 16-byte name (every byte escaped), with room
// for the zero byte.
constexpr size_t kShownNameRoom = 16 * 4 + 1;

// Writes the shown form of name (at most 16 bytes, ended by a zero byte)
// into out; returns false when some byte is no character or a control
// character (the name does not decode whole).
bool ShowDiskName(const char* name, NameEncoding encoding, char (&out)[kShownNameRoom]);

#endif
