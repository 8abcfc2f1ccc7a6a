// The one place where the tool's texts meet a stream, and the one place that
// asks what a stream is. Each stream is judged on its own: pipes and files
// (and terminals whose user reads Japanese but whose locale is not UTF-8)
// get Shift_JIS Japanese, byte for byte what scripts reading the output
// expect; a terminal whose locale is UTF-8 gets UTF-8 and a Windows console
// wide characters, each in the user's language, Japanese or English; any
// other terminal gets the English text, which is plain ASCII. A text written
// for a person wherever it goes (Reader::kAPerson: the list) gets on a pipe
// or a file what the terminal of the user's locale gets.
#ifndef TOOL_CONSOLE_H
#define TOOL_CONSOLE_H

#include <cstddef>
#include <cstdio>

#include "formatted_line.h"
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

// Who reads a stream. kByStream: whoever its kind says, a person at a
// terminal or a console, else the scripts that read pipes and files and rely
// on the tool's own bytes there (the run's messages). kAPerson: a person,
// wherever the stream goes, a pager, grep or a file shown with cat later
// (the list's text, whose scripts take --json): a pipe or a file is written
// as the terminal of the user's locale would be, on Windows in the
// console's code page.
enum class Reader { kByStream, kAPerson };

// The rule itself. codeset is the character set name of the stream's
// locale (TerminalCodeset, or PersonsCodeset for kAPerson), or null.
Presentation ChoosePresentation(StreamKind kind, const char* codeset, Language language,
                                Reader reader = Reader::kByStream);

// What ChoosePresentation gives stream (standard output or error), as the
// system tells what it is.
Presentation PresentationFor(FILE* stream, Reader reader);

// A name as a person is shown it: control characters (C0, DEL, and C1 where
// the encoding has them) and, in UTF-8, bytes that form no character become
// \xHH, a form that a shell's $'...' types back. The result is written to
// out (room bytes, always ended by a zero byte); false when it did not fit.
bool ShowName(const char* name, const Presentation& presentation, char* out, size_t room);

// True when stream (standard output or error) is read by a person: a
// terminal or a console, not a pipe or a file.
bool IsForAPerson(FILE* stream);

// From now on the lines meant for standard output are not written (nor
// handed to a page): --json writes its document there in their place.
void WithholdOutputLines();

// True when hints reach anyone: standard error is for a person (or, in the
// browser, the page is).
bool HintsAreShown();

// The arguments of a text as snprintf is handed them (the conversions of
// tool/texts/messages.h: %s, %d, %u, %X with the flags - and 0 and a width): a
// name (%s) as the line's reader is shown it (ShowName) where escapeFor is
// given, else as given; numbers (%d, an int; %u and %X, an unsigned) as they
// are. A name is escaped before it takes its place, so a width counts the
// bytes a person sees.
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

// format, one form of a text in its stream's encoding, with its arguments;
// no line where a name could not be escaped.
template <typename... Arguments>
FormattedLine FormatText(const char* format, const Presentation* escapeFor,
                         Arguments... arguments) {
  static_assert(sizeof...(Arguments) <= ShownArguments::kMostNames, "a text takes few arguments");
  ShownArguments shown(escapeFor);
  FormattedLine line(format, shown.Of(arguments)...);
  if (!shown.Whole()) return FormattedLine();
  return line;
}

// A text's arguments as the printing sees them, whatever their types: the
// formatting of any form of the text with them. The templates below only
// hold the arguments and hand them over this way, so that the program holds
// the printing once, not once for each list of argument types.
struct TextArguments {
  FormattedLine (*format)(const void* closure, const char* form, const Presentation* escapeFor);
  const void* closure;
};

template <typename Closure>
TextArguments ArgumentsIn(const Closure& closure) {
  return {[](const void* self, const char* form, const Presentation* escapeFor) {
            return (*static_cast<const Closure*>(self))(form, escapeFor);
          },
          &closure};
}

// kLineForAPerson: a line that a person reads wherever it goes
// (Reader::kAPerson).
enum class TextKind { kLine, kLineForAPerson, kHint };

// What PrintMessage and PrintHint do once the arguments are held.
void PrintText(FILE* stream, const Message& text, TextKind kind, const TextArguments& arguments);

// Each argument as the formatting takes it: a char array and a pointer to
// const char take one path. An argument of any other type (a size_t, a long)
// fails to compile.
inline const char* Passed(const char* name) { return name; }
inline int Passed(int number) { return number; }
inline unsigned Passed(unsigned number) { return number; }

template <typename... Arguments>
void PrintPassed(FILE* stream, const Message& text, TextKind kind, Arguments... arguments) {
  const auto format = [&](const char* form, const Presentation* escapeFor) {
    return FormatText(form, escapeFor, arguments...);
  };
  PrintText(stream, text, kind, ArgumentsIn(format));
}

// Formats one of the texts of tool/texts/messages.h with its arguments (as
// ShownArguments takes them) and writes it to stream, standard output or
// standard error, in the form and encoding the stream calls for. Standard
// output is flushed before anything goes to standard error, and standard
// error at once, so that one file holding both shows them in the order of
// events.
template <typename... Arguments>
void PrintMessage(FILE* stream, const Message& text, Arguments... arguments) {
  PrintPassed(stream, text, TextKind::kLine, Passed(arguments)...);
}

// As PrintMessage, for a person wherever stream goes (Reader::kAPerson): a
// pipe or a file gets the language and the encoding of the user's locale,
// and names shown escaped, as a terminal does.
template <typename... Arguments>
void PrintForAPerson(FILE* stream, const Message& text, Arguments... arguments) {
  PrintPassed(stream, text, TextKind::kLineForAPerson, Passed(arguments)...);
}

// Writes a hint to standard error when HintsAreShown(), never otherwise.
template <typename... Arguments>
void PrintHint(const Message& text, Arguments... arguments) {
  PrintPassed(stderr, text, TextKind::kHint, Passed(arguments)...);
}

#endif
