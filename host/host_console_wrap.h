// The breaking of a line for a console that wraps at its last column
// whatever stands there (a Windows console does): a line too wide for it is
// broken at a space, or between two wide characters of Japanese text, and
// never inside a word.
#ifndef HOST_HOST_CONSOLE_WRAP_H
#define HOST_HOST_CONSOLE_WRAP_H

#include <cstddef>

// The columns a character takes on a console: 2 for the wide forms of East
// Asian scripts, 0 for a combining mark, 1 for the rest.
int ConsoleColumnsOf(unsigned codePoint);

// Copies the UTF-8 text to out (room bytes, ended by a zero byte) with each
// of its lines that takes more than columns - 1 columns broken, so that none
// reaches the console's last column (the first line begins where the cursor
// stands, at column; a space that opens it may then break it): at the last space that lets the part
// fit (the space becomes the break), or else between two characters where
// one of them is wide and the second is no closing punctuation; a word
// longer than a line stays whole. A broken line goes on under its start: as
// far in as its leading spaces, or past its label ("hint: ", "補足: ") where
// it opens with one. Returns the length of out; 0 when out has no room, and
// text is then to be written as it is. Columns under 20 break nothing.
size_t BreakForConsole(const char* text, size_t length, int columns, int column, char* out,
                       size_t room);

#endif
