// On POSIX systems a path is bytes: the arguments of a text pass through as
// given (on a terminal escaped), and only the text itself is converted. On
// Windows the arguments are UTF-8, and the host converts the whole formatted
// line. In the browser the stream gets the bytes of a pipe, and the
// page is handed both languages of every line and every hint.
#include "console.h"

#include <cstdlib>
#include <cstring>

#include "host_page.h"
#include "shift_jis.h"
#include "utf8.h"

namespace {

// Writes the escaped form of name into out as far as room lets (no end
// byte) and returns its whole length, as snprintf counts: sized with no
// room first, then written.
size_t Escape(const char* name, const Presentation& presentation, char* out, size_t room) {
  static const char kDigits[] = "0123456789abcdef";
  size_t used = 0;
  auto put = [&](const unsigned char* bytes, size_t count, bool escaped) {
    for (size_t i = 0; i < count; ++i) {
      const char shown[4] = {'\\', 'x', kDigits[bytes[i] >> 4], kDigits[bytes[i] & 0xF]};
      for (size_t k = 0; k < (escaped ? 4 : 1); ++k, ++used) {
        if (used < room) out[used] = escaped ? shown[k] : static_cast<char>(bytes[i]);
      }
    }
  };
  const auto* text = reinterpret_cast<const unsigned char*>(name);
  const bool utf8 = presentation.encoding != TextEncoding::kShiftJis;
  // Shift_JIS uses 0x80 to 0x9F as lead bytes: it has no C1 controls. Any
  // other terminal that is not UTF-8 may take them as controls.
  const bool c1Bytes = !utf8 && presentation.form == TextForm::kEnglish;
  while (*text != 0) {
    const unsigned char byte = *text;
    if (byte < 0x20 || byte == 0x7F || (c1Bytes && byte >= 0x80 && byte <= 0x9F)) {
      put(text, 1, true);
      ++text;
      continue;
    }
    const size_t length = utf8 ? Utf8SequenceLength(text) : 1;
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
    const bool c1 = length == 2 && byte == 0xC2 && text[1] <= 0x9F;
    if (length == 0 || c1) {
      put(text, c1 ? 2 : 1, true);
      text += c1 ? 2 : 1;
      continue;
    }
    put(text, length, false);
    text += length;
  }
  return used;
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

Presentation PresentationOf(StreamKind kind, Reader reader) {
  const char* codeset = reader == Reader::kAPerson ? PersonsCodeset(kind) : TerminalCodeset(kind);
  return ChoosePresentation(kind, codeset, UsersLanguage(), reader);
}

}  // namespace

Presentation ChoosePresentation(StreamKind kind, const char* codeset, Language language,
                                Reader reader) {
  bool userReadsJapanese = language == Language::kJapanese;
  TextForm personsForm = userReadsJapanese ? TextForm::kJapanese : TextForm::kEnglish;
  if (kind == StreamKind::kWindowsConsole) return {TextEncoding::kWideConsole, personsForm, true};
  // A person's file or pipe is taken as a terminal of its codeset.
  if (kind == StreamKind::kFileOrPipe && reader == Reader::kByStream)
    return {TextEncoding::kShiftJis, TextForm::kAsOnPipes, false};
  bool utf8Locale = codeset != nullptr &&
                    (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  if (utf8Locale) return {TextEncoding::kUtf8, personsForm, true};
  // Not UTF-8: Japanese as it has always been written, or English in ASCII.
  return {TextEncoding::kShiftJis, userReadsJapanese ? TextForm::kAsOnPipes : TextForm::kEnglish,
          true};
}

bool ShowName(const char* name, const Presentation& presentation, char* out, size_t room) {
  const size_t length = Escape(name, presentation, out, room);
  if (length >= room) {
    if (room > 0) out[0] = '\0';
    return false;
  }
  out[length] = '\0';
  return true;
}

ShownArguments::~ShownArguments() {
  for (int i = 0; i < copyCount; ++i) std::free(copies[i]);
}

const char* ShownArguments::Of(const char* name) {
  if (escapeFor == nullptr) return name;
  const size_t room = Escape(name, *escapeFor, nullptr, 0) + 1;
  char* copy = copyCount < kMostNames ? static_cast<char*>(std::malloc(room)) : nullptr;
  if (copy == nullptr) {
    whole = false;
    return "";
  }
  copies[copyCount++] = copy;
  ShowName(name, *escapeFor, copy, room);
  return copy;
}

namespace {

// How the page is shown each line, in both languages: as a UTF-8 terminal.
constexpr Presentation kPagePresentation = {TextEncoding::kUtf8, TextForm::kEnglish, true};

void WriteLine(FILE* stream, const Message& text, Reader reader, const TextArguments& arguments) {
  const StreamKind kind = KindOfStream(stream);
  const Presentation presentation = PresentationOf(kind, reader);
  const char* format = FormOf(text, presentation.form);
  char* converted = nullptr;
  if (presentation.encoding == TextEncoding::kShiftJis && !HostConvertsLines()) {
    // Shift_JIS takes at most as many bytes as UTF-8 for every character.
    const size_t room = std::strlen(format) + 1;
    converted = static_cast<char*>(std::malloc(room));
    if (converted == nullptr || !ToShiftJis(format, converted, room)) {
      std::free(converted);
      return;
    }
    format = converted;
  }
  const FormattedLine line = arguments.format(arguments.closure, format,
                                              presentation.forAPerson ? &presentation : nullptr);
  if (line.Text() != nullptr) {
    WriteHostLine(stream, kind, presentation.forAPerson, line.Text(), line.Length());
  }
  std::free(converted);
}

// --json: standard output carries the document, not the run's lines.
bool outputLinesWithheld = false;

// The page shows each line in both languages.
void HandBothLanguages(FILE* stream, const char* kind, const Message& text,
                       const TextArguments& arguments) {
  const FormattedLine english =
      arguments.format(arguments.closure, text.english, &kPagePresentation);
  const FormattedLine japanese =
      arguments.format(arguments.closure, text.japanese, &kPagePresentation);
  if (english.Text() == nullptr || japanese.Text() == nullptr) return;
  HandToPage(stream == stderr ? "stderr" : "stdout", kind, english.Text(), japanese.Text());
}

}  // namespace

void PrintText(FILE* stream, const Message& text, TextKind kind, const TextArguments& arguments) {
  if (kind == TextKind::kHint) {
    if (RunsInAPage()) {
      HandBothLanguages(stderr, "hint", text, arguments);
    } else if (HintsAreShown()) {
      std::fflush(stdout);
      WriteLine(stderr, text, Reader::kByStream, arguments);
      std::fflush(stderr);
    }
    return;
  }
  if (stream == stdout && outputLinesWithheld) return;
  if (stream == stderr) std::fflush(stdout);
  if (RunsInAPage()) HandBothLanguages(stream, "line", text, arguments);
  WriteLine(stream, text, kind == TextKind::kLineForAPerson ? Reader::kAPerson : Reader::kByStream,
            arguments);
  // Standard error is buffered on some C runtimes (Windows').
  if (stream == stderr) std::fflush(stderr);
}

Presentation PresentationFor(FILE* stream, Reader reader) {
  return PresentationOf(KindOfStream(stream), reader);
}

bool IsForAPerson(FILE* stream) { return PresentationFor(stream, Reader::kByStream).forAPerson; }

void WithholdOutputLines() { outputLinesWithheld = true; }

bool HintsAreShown() { return RunsInAPage() || IsForAPerson(stderr); }
