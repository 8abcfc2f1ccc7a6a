// The one place where the tool's texts meet a stream, and the one place that
// asks what a stream is. Each stream is judged on its own: pipes and files
// (and terminals whose user reads Japanese but whose locale is not UTF-8)
// get Shift_JIS Japanese, byte for byte what scripts reading the output
// expect; a terminal whose locale is UTF-8 gets UTF-8 and a Windows console
// wide characters, each in the user's language, Japanese or English; any
// other terminal gets the English text, which is plain ASCII.
#ifndef TOOL_CONSOLE_H
#define TOOL_CONSOLE_H

#include <cstddef>
#include <cstdio>

#include "host_terminal.h"
#include "messages.h"

enum class TextEncoding { kShiftJis, kUtf8, kWideConsole };
// kAsOnPipes: the bytes pipes have always carried (Message::onPipes, else
// the Japanese form).
enum class TextForm { kAsOnPipes, kJapanese, kEnglish };

struct Presentation {
  TextEncoding encoding;
  TextForm form;
  // A terminal or console: a person reads it, so names are shown escaped and
  // hints are written.
  bool forAPerson;
};

// The rule itself. codeset is the locale's character set name, or null.
Presentation ChoosePresentation(StreamKind kind, const char* codeset, Language language);

// A name as a person is shown it: control characters (C0, DEL, and C1 where
// the encoding has them) and, in UTF-8, bytes that form no character become
// \xHH, a form that a shell's $'...' types back. The result is written to
// out (room bytes, always ended by a zero byte); false when it did not fit.
bool ShowName(const char* name, const Presentation& presentation, char* out, size_t room);

// Formats one of the texts of tool/messages.h (conversions %s, %d, %u, %X
// with the flags - and 0 and a width) and writes it to stream, standard
// output or standard error, in the form and encoding the stream calls for.
// Standard output is flushed before anything goes to standard error, and
// standard error at once, so that one file holding both shows them in the
// order of events.
void PrintMessage(FILE* stream, Message text, ...);

// True when stream (standard output or error) is read by a person: a
// terminal or a console, not a pipe or a file.
bool IsForAPerson(FILE* stream);

// True when hints reach anyone: standard error is for a person (or, in the
// browser, the page is).
bool HintsAreShown();

// Writes a hint to standard error when HintsAreShown(), never otherwise.
void PrintHint(Message text, ...);

#endif
