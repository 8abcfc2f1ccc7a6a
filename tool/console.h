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

#include "formatted_line.h"
#include "host_page.h"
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

// True when stream (standard output or error) is read by a person: a
// terminal or a console, not a pipe or a file.
bool IsForAPerson(FILE* stream);

// True when hints reach anyone: standard error is for a person (or, in the
// browser, the page is).
bool HintsAreShown();

// The arguments of a text, formatted by the C library (the conversions of
// tool/messages.h: %s, %d, %u, %X with the flags - and 0 and a width): a
// name (%s) as the line's reader is shown it (ShowName) where escapeFor is
// given, else as given; numbers (%d, an int; %u and %X, an unsigned) as they
// are. Any other type of argument fails to compile.
class ShownArguments {
 public:
  static constexpr int kMostNames = 8;

  explicit ShownArguments(const Presentation* escapeFor) : escapeFor(escapeFor) {}
  ShownArguments(const ShownArguments&) = delete;
  ShownArguments& operator=(const ShownArguments&) = delete;
  ~ShownArguments();

  int Of(int number) const { return number; }
  unsigned Of(unsigned number) const { return number; }
  // An escaped copy lives as long as this object.
  const char* Of(const char* name);
  // False when a name could not be escaped (no memory).
  bool Whole() const { return whole; }

 private:
  const Presentation* escapeFor;
  char* copies[kMostNames] = {};
  int copyCount = 0;
  bool whole = true;
};

template <typename... Arguments>
FormattedLine FormatText(const char* format, const Presentation* escapeFor,
                         Arguments... arguments) {
  static_assert(sizeof...(Arguments) <= ShownArguments::kMostNames, "a text takes few arguments");
  ShownArguments shown(escapeFor);
  FormattedLine line(format, shown.Of(arguments)...);
  if (!shown.Whole()) return FormattedLine();
  return line;
}

// How the page is shown each line, in both languages: as a UTF-8 terminal.
inline constexpr Presentation kPagePresentation = {TextEncoding::kUtf8, TextForm::kEnglish, true};

// One text on its way to a stream: the presentation the stream calls for
// and the text's form for it, in its encoding.
class StreamText {
 public:
  StreamText(FILE* stream, const Message& text);
  StreamText(const StreamText&) = delete;
  StreamText& operator=(const StreamText&) = delete;
  ~StreamText();

  // Null when the form could not be made (no memory).
  const char* Format() const { return format; }
  // Where names are shown escaped, the presentation they are escaped for.
  const Presentation* EscapeFor() const { return presentation.forAPerson ? &presentation : nullptr; }
  void Write(const FormattedLine& line) const;

 private:
  FILE* stream;
  StreamKind kind;
  Presentation presentation;
  const char* format = nullptr;
  char* converted = nullptr;
};

// Hands the two languages of a line to the page, when both were made.
void HandLinesToPage(FILE* stream, const char* kind, const FormattedLine& english,
                     const FormattedLine& japanese);

template <typename... Arguments>
void WriteText(FILE* stream, const Message& text, Arguments... arguments) {
  const StreamText form(stream, text);
  if (form.Format() == nullptr) return;
  form.Write(FormatText(form.Format(), form.EscapeFor(), arguments...));
}

template <typename... Arguments>
void HandTextToPage(FILE* stream, const char* kind, const Message& text, Arguments... arguments) {
  HandLinesToPage(stream, kind, FormatText(text.english, &kPagePresentation, arguments...),
                  FormatText(text.japanese, &kPagePresentation, arguments...));
}

// Formats one of the texts of tool/messages.h with its arguments (as
// FormatText takes them) and writes it to stream, standard output or
// standard error, in the form and encoding the stream calls for. Standard
// output is flushed before anything goes to standard error, and standard
// error at once, so that one file holding both shows them in the order of
// events.
template <typename... Arguments>
void PrintMessage(FILE* stream, const Message& text, Arguments... arguments) {
  if (stream == stderr) std::fflush(stdout);
  if (RunsInAPage()) HandTextToPage(stream, "line", text, arguments...);
  WriteText(stream, text, arguments...);
  // Standard error is buffered on some C runtimes (Windows').
  if (stream == stderr) std::fflush(stderr);
}

// Writes a hint to standard error when HintsAreShown(), never otherwise.
template <typename... Arguments>
void PrintHint(const Message& text, Arguments... arguments) {
  if (RunsInAPage()) {
    HandTextToPage(stderr, "hint", text, arguments...);
  } else if (HintsAreShown()) {
    std::fflush(stdout);
    WriteText(stderr, text, arguments...);
    std::fflush(stderr);
  }
}

#endif
