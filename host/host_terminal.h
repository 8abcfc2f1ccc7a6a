// The terminal, as far as the system tells it: what a stream is, the
// locale's character set, the user's language, and how a finished line
// reaches the stream. Which form and encoding a line takes is the tool's to
// choose; this only answers the questions it asks.
#ifndef HOST_HOST_TERMINAL_H
#define HOST_HOST_TERMINAL_H

#include <cstddef>
#include <cstdio>

// A Windows console takes wide characters and is a kind of its own. On
// Windows a character device that is no console (NUL) is no terminal: only a
// console is.
enum class StreamKind { kFileOrPipe, kTerminal, kWindowsConsole };

StreamKind KindOfStream(FILE* stream);

// The character set of the user's locale ("UTF-8", "EUC-JP", ...) for a
// stream of the given kind, asked only for a terminal: a file, a pipe or a
// console takes no text by the locale, and asking would load the locale's
// files. Null for those, and where the system names none (Windows).
const char* TerminalCodeset(StreamKind kind);

// The character set in which a line for a person reaches a stream of the
// given kind wherever it goes, a file or a pipe as much as a terminal: on
// POSIX systems the locale's, as TerminalCodeset gives it for a terminal
// (asked for a file or a pipe too); on Windows "UTF-8" for a file or a pipe,
// which WriteHostLine then writes in the console's code page; null for a
// console.
const char* PersonsCodeset(StreamKind kind);

// Japanese or, for everyone else, English.
enum class Language { kJapanese, kEnglish };

// On POSIX systems by LocaleIsJapanese of the environment; on Windows by
// UiLanguageIsJapanese of the UI language.
Language UsersLanguage();

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty (each
// may be null) begins with "ja".
bool LocaleIsJapanese(const char* lcAll, const char* lcMessages, const char* lang);

// The primary language of a Windows language identifier
// (GetUserDefaultUILanguage) is Japanese.
bool UiLanguageIsJapanese(unsigned short languageId);

// True where a line handed to WriteHostLine is UTF-8 and converted there,
// whole, to the stream's encoding: on Windows, whose arguments are UTF-8
// (converted once from the wide command line). False on POSIX systems, where
// a line is written as given: the caller puts the texts in the stream's
// encoding, and names pass as the bytes they are.
bool HostConvertsLines();

// Writes a finished line (ended by a zero byte; length bytes before it) to
// a stream of the kind KindOfStream told. On Windows a console gets it as
// wide characters; a file or a pipe gets it in code page 932, the tool's own
// bytes, or, forAPerson, in the console's code page, as Windows' own tools
// write there (the system's OEM code page when there is no console); a
// character with no form there becomes '?'.
void WriteHostLine(FILE* stream, StreamKind kind, bool forAPerson, const char* line, size_t length);

#endif
