// Shift_JIS, the encoding in which the tool's texts reach pipes and files.
#ifndef TOOL_SHIFT_JIS_H
#define TOOL_SHIFT_JIS_H

#include <cstddef>

// Converts a UTF-8 text to Shift_JIS into out, which holds room bytes, and
// ends it with a zero byte. A character that Shift_JIS lacks, or a byte that
// forms no UTF-8 character, becomes '?'. False when the text does not fit.
bool ToShiftJis(const char* utf8, char* out, size_t room);

#endif
