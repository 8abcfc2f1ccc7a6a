// The rules of the user's language, the same on every system, so that each
// system's rule is tested everywhere.
#include "host_terminal.h"

#include <cstring>

#include "host_stream_kinds.h"

bool LocaleIsJapanese(const char* lcAll, const char* lcMessages, const char* lang) {
  const char* const values[] = {lcAll, lcMessages, lang};
  for (const char* value : values) {
    if (value != nullptr && *value != '\0') return std::strncmp(value, "ja", 2) == 0;
  }
  return false;
}

bool UiLanguageIsJapanese(unsigned short languageId) {
  // PRIMARYLANGID: the low 10 bits; LANG_JAPANESE is 0x11.
  return (languageId & 0x3FF) == 0x11;
}

namespace {

// Standard output and error, under the descriptor each stood on when asked
// (a fuzz target points them at another stream for a while).
struct KnownKind {
  FILE* stream;
  int descriptor;
  StreamKind kind;
};
KnownKind knownKinds[4];
int knownKindCount = 0;

}  // namespace

bool RecalledStreamKind(FILE* stream, int descriptor, StreamKind& kind) {
  for (int i = 0; i < knownKindCount; ++i) {
    if (knownKinds[i].stream == stream && knownKinds[i].descriptor == descriptor) {
      kind = knownKinds[i].kind;
      return true;
    }
  }
  return false;
}

void RememberStreamKind(FILE* stream, int descriptor, StreamKind kind) {
  if ((stream != stdout && stream != stderr) || knownKindCount == 4) return;
  knownKinds[knownKindCount++] = {stream, descriptor, kind};
}
