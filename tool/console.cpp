// On POSIX systems a path is bytes: the arguments of a text pass through as
// given (on a terminal escaped), and only the text itself is converted. On
// Windows the arguments are UTF-8, and the host converts the whole formatted
// line. In the browser the stream gets the bytes of a pipe, and the
// page is handed both languages of every line and every hint.
#include "console.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "host_page.h"
#include "host_terminal.h"
#include "shift_jis.h"

namespace {

// A line that grows as it is built: an argument may be as long as the
// system lets one be. Plain malloc: the tool needs no C++ runtime library.
class Line {
 public:
  Line() = default;
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  ~Line() { std::free(bytes); }

  void Append(const char* text, size_t length) {
    if (failed || length == 0 || !Reserve(length) || bytes == nullptr) return;
    std::memcpy(bytes + used, text, length);
    used += length;
    bytes[used] = '\0';
  }
  void Append(const char* text) { Append(text, std::strlen(text)); }
  void Pad(size_t count) {
    for (size_t i = 0; i < count; ++i) Append(" ", 1);
  }
  // Null when the line could not be held whole.
  const char* Text() const { return failed ? nullptr : bytes != nullptr ? bytes : ""; }
  size_t Length() const { return used; }

 private:
  bool Reserve(size_t more) {
    if (used + more + 1 <= room) return true;
    size_t wanted = (used + more + 1) * 2;
    char* grown = static_cast<char*>(std::realloc(bytes, wanted));
    if (grown == nullptr) {
      failed = true;
      return false;
    }
    bytes = grown;
    room = wanted;
    return true;
  }

  char* bytes = nullptr;
  size_t used = 0, room = 0;
  bool failed = false;
};

bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at text, or 0.
size_t Utf8SequenceLength(const unsigned char* text) {
  unsigned char lead = text[0];
  if (lead < 0x80) return 1;
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  for (size_t i = 1; i < length; ++i) {
    if (!IsUtf8Continuation(text[i])) return 0;
  }
  // No overlong forms, no surrogates, nothing past U+10FFFF.
  if ((lead == 0xE0 && text[1] < 0xA0) || (lead == 0xED && text[1] >= 0xA0) ||
      (lead == 0xF0 && text[1] < 0x90) || (lead == 0xF4 && text[1] >= 0x90)) {
    return 0;
  }
  return length;
}

void AppendEscaped(Line& line, unsigned char byte) {
  static const char kDigits[] = "0123456789abcdef";
  const char escaped[4] = {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
  line.Append(escaped, 4);
}

void AppendShownName(Line& line, const char* name, const Presentation& presentation) {
  const auto* text = reinterpret_cast<const unsigned char*>(name);
  bool utf8 = presentation.encoding != TextEncoding::kShiftJis;
  // Shift_JIS uses 0x80 to 0x9F as lead bytes: it has no C1 controls. Any
  // other terminal that is not UTF-8 may take them as controls.
  bool c1Bytes = !utf8 && presentation.form == TextForm::kEnglish;
  while (*text != 0) {
    unsigned char byte = *text;
    if (byte < 0x20 || byte == 0x7F || (c1Bytes && byte >= 0x80 && byte <= 0x9F)) {
      AppendEscaped(line, byte);
      ++text;
      continue;
    }
    size_t length = utf8 ? Utf8SequenceLength(text) : 1;
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
    bool c1 = length == 2 && byte == 0xC2 && text[1] <= 0x9F;
    if (length == 0 || c1) {
      for (size_t i = 0; i < (c1 ? 2 : 1); ++i) AppendEscaped(line, text[i]);
      text += c1 ? 2 : 1;
      continue;
    }
    line.Append(reinterpret_cast<const char*>(text), length);
    text += length;
  }
}

// A conversion's flags and width; the texts use no precision.
struct Conversion {
  bool leftAligned = false;
  bool zeroFilled = false;
  size_t width = 0;
  char type = '\0';
};

const char* ParseConversion(const char* at, Conversion& conversion) {
  for (;; ++at) {
    if (*at == '-') {
      conversion.leftAligned = true;
    } else if (*at == '0') {
      conversion.zeroFilled = true;
    } else {
      break;
    }
  }
  for (; *at >= '0' && *at <= '9'; ++at)
    conversion.width = conversion.width * 10 + static_cast<size_t>(*at - '0');
  conversion.type = *at;
  return *at != '\0' ? at + 1 : at;
}

// Formats format, whose conversions have the meaning of the standard ones;
// a %s argument is shown escaped when escapeFor is given, else as given.
void Format(Line& line, const char* format, va_list args, const Presentation* escapeFor) {
  for (const char* at = format; *at != '\0';) {
    const char* percent = std::strchr(at, '%');
    if (percent == nullptr) {
      line.Append(at);
      return;
    }
    line.Append(at, static_cast<size_t>(percent - at));
    Conversion conversion;
    at = ParseConversion(percent + 1, conversion);
    Line piece;
    if (conversion.type == 's') {
      const char* argument = va_arg(args, const char*);
      if (escapeFor != nullptr) {
        AppendShownName(piece, argument, *escapeFor);
      } else {
        piece.Append(argument);
      }
    } else if (conversion.type == 'd' || conversion.type == 'u' || conversion.type == 'X') {
      // The standard conversion itself, so that a number reads as printf
      // has always written it.
      char numberFormat[32];
      if (!conversion.leftAligned && conversion.width > 0) {
        std::snprintf(numberFormat, sizeof numberFormat, "%%%s%zull%c",
                      conversion.zeroFilled ? "0" : "", conversion.width, conversion.type);
      } else {
        std::snprintf(numberFormat, sizeof numberFormat, "%%ll%c", conversion.type);
      }
      // Two types, which the check takes for one expression.
      // NOLINTBEGIN(bugprone-branch-clone)
      long long value = conversion.type == 'd' ? static_cast<long long>(va_arg(args, int))
                                               : static_cast<long long>(va_arg(args, unsigned));
      // NOLINTEND(bugprone-branch-clone)
      char number[64];
      std::snprintf(number, sizeof number, numberFormat, value);
      piece.Append(number);
    } else if (conversion.type == '%') {
      piece.Append("%", 1);
    }
    size_t fill = conversion.width > piece.Length() ? conversion.width - piece.Length() : 0;
    if (!conversion.leftAligned && conversion.type == 's') line.Pad(fill);
    if (piece.Text() != nullptr) line.Append(piece.Text(), piece.Length());
    if (conversion.leftAligned) line.Pad(fill);
  }
}

const char* FormOf(const Message& text, TextForm form) {
  switch (form) {
    case TextForm::kJapanese:
      return text.japanese;
    case TextForm::kEnglish:
      return text.english;
    case TextForm::kAsOnPipes:
      break;
  }
  return text.onPipes != nullptr ? text.onPipes : text.japanese;
}

Presentation PresentationOf(StreamKind kind) {
  return ChoosePresentation(kind, TerminalCodeset(kind), UsersLanguage());
}

void WriteLine(FILE* stream, const Message& text, va_list args) {
  StreamKind kind = KindOfStream(stream);
  Presentation presentation = PresentationOf(kind);
  const char* format = FormOf(text, presentation.form);
  Line converted;
  if (presentation.encoding == TextEncoding::kShiftJis && !HostConvertsLines()) {
    // Shift_JIS takes at most as many bytes as UTF-8 for every character.
    size_t room = std::strlen(format) + 1;
    char* shiftJis = static_cast<char*>(std::malloc(room));
    if (shiftJis == nullptr || !ToShiftJis(format, shiftJis, room)) {
      std::free(shiftJis);
      return;
    }
    converted.Append(shiftJis);
    std::free(shiftJis);
    format = converted.Text();
    if (format == nullptr) return;
  }
  Line line;
  Format(line, format, args, presentation.forAPerson ? &presentation : nullptr);
  if (line.Text() != nullptr) WriteHostLine(stream, kind, line.Text(), line.Length());
}

// The page shows each line in both languages.
void HandBothLanguages(FILE* stream, const char* kind, const Message& text, va_list args) {
  const Presentation utf8 = {TextEncoding::kUtf8, TextForm::kEnglish, true};
  Line english, japanese;
  va_list copy;
  va_copy(copy, args);
  Format(english, text.english, args, &utf8);
  Format(japanese, text.japanese, copy, &utf8);
  va_end(copy);
  if (english.Text() == nullptr || japanese.Text() == nullptr) return;
  HandToPage(stream == stderr ? "stderr" : "stdout", kind, english.Text(), japanese.Text());
}

}  // namespace

Presentation ChoosePresentation(StreamKind kind, const char* codeset, Language language) {
  bool userReadsJapanese = language == Language::kJapanese;
  TextForm personsForm = userReadsJapanese ? TextForm::kJapanese : TextForm::kEnglish;
  if (kind == StreamKind::kWindowsConsole) return {TextEncoding::kWideConsole, personsForm, true};
  if (kind == StreamKind::kFileOrPipe)
    return {TextEncoding::kShiftJis, TextForm::kAsOnPipes, false};
  bool utf8Locale = codeset != nullptr &&
                    (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  if (utf8Locale) return {TextEncoding::kUtf8, personsForm, true};
  // Not UTF-8: Japanese as it has always been written, or English in ASCII.
  return {TextEncoding::kShiftJis, userReadsJapanese ? TextForm::kAsOnPipes : TextForm::kEnglish,
          true};
}

bool ShowName(const char* name, const Presentation& presentation, char* out, size_t room) {
  Line line;
  AppendShownName(line, name, presentation);
  if (line.Text() == nullptr || line.Length() >= room) return false;
  std::memcpy(out, line.Text(), line.Length() + 1);
  return true;
}

void PrintMessage(FILE* stream, Message text, ...) {
  if (stream == stderr) std::fflush(stdout);
  va_list args;
  va_start(args, text);
  if (RunsInAPage()) {
    va_list copy;
    va_copy(copy, args);
    HandBothLanguages(stream, "line", text, copy);
    va_end(copy);
  }
  WriteLine(stream, text, args);
  va_end(args);
  // Standard error is buffered on some C runtimes (Windows').
  if (stream == stderr) std::fflush(stderr);
}

bool IsForAPerson(FILE* stream) { return PresentationOf(KindOfStream(stream)).forAPerson; }

bool HintsAreShown() { return RunsInAPage() || IsForAPerson(stderr); }

void PrintHint(Message text, ...) {
  va_list args;
  va_start(args, text);
  if (RunsInAPage()) {
    HandBothLanguages(stderr, "hint", text, args);
  } else if (HintsAreShown()) {
    std::fflush(stdout);
    WriteLine(stderr, text, args);
    std::fflush(stderr);
  }
  va_end(args);
}
