// The terminal on POSIX systems: isatty, the locale's codeset and the
// language variables of the environment.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "host_stream_kinds.h"
#include "host_terminal.h"

namespace {

// The character set named in a locale's name ("ja_JP.UTF-8@x" → "UTF-8"),
// for a locale that the system lacks: the terminal is what the user says.
void CodesetOfName(const char* name, char* out, size_t room) {
  const char* dot = name != nullptr ? std::strchr(name, '.') : nullptr;
  if (dot == nullptr) return;
  std::snprintf(out, room, "%.*s", static_cast<int>(std::strcspn(dot + 1, "@")), dot + 1);
}

const char* FirstSet(const char* const* names) {
  for (; *names != nullptr; ++names) {
    const char* value = std::getenv(*names);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

// The locale is asked once and then put back, so that nothing else of the
// run formats differently. Plain flags rather than a guarded static: the run
// has one thread, and the tool needs no C++ runtime library.
const char* LocaleCodeset() {
  static bool asked = false;
  static char name[64] = "";
  if (!asked) {
    asked = true;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
      std::snprintf(name, sizeof name, "%s", nl_langinfo(CODESET));
    } else {
      static const char* const kCtypeVariables[] = {"LC_ALL", "LC_CTYPE", "LANG", nullptr};
      CodesetOfName(FirstSet(kCtypeVariables), name, sizeof name);
    }
    std::setlocale(LC_CTYPE, "C");
  }
  return name;
}

}  // namespace

StreamKind KindOfStream(FILE* stream) {
  const int descriptor = fileno(stream);
  StreamKind kind = StreamKind::kFileOrPipe;
  if (RecalledStreamKind(stream, descriptor, kind)) return kind;
  kind = isatty(descriptor) != 0 ? StreamKind::kTerminal : StreamKind::kFileOrPipe;
  RememberStreamKind(stream, descriptor, kind);
  return kind;
}

const char* TerminalCodeset(StreamKind kind) {
  // Loading a locale opens its archive, locale.alias, an LC_CTYPE and the
  // converters' cache: the run's messages on pipes and files need none of it.
  return kind == StreamKind::kTerminal ? LocaleCodeset() : nullptr;
}

// A file that a person reads later, with cat or in a pager, is shown by a
// terminal of the same locale.
const char* PersonsCodeset(StreamKind) { return LocaleCodeset(); }

Language UsersLanguage() {
  return LocaleIsJapanese(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"))
             ? Language::kJapanese
             : Language::kEnglish;
}

bool HostConvertsLines() { return false; }

void WriteHostLine(FILE* stream, StreamKind, bool, const char* line, size_t length) {
  std::fwrite(line, 1, length, stream);
}
