// The rules of the user's language, the same on every system, so that each
// system's rule is tested everywhere.
#include "host_terminal.h"

#include <cstring>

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
