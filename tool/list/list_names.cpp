// Showing disk names. The stream's encoding is the one the list's texts take
// there (console.h, Reader::kAPerson): a UTF-8 locale, a Windows console or
// file and the page get UTF-8, a Japanese locale that is not UTF-8 the
// Shift_JIS bytes, any other locale ASCII; a pipe or a file as a terminal.
#include "list_names.h"

#include <cstdint>
#include <cstring>

#include "console.h"
#include "host_page.h"
#include "host_terminal.h"
#include "shift_jis_decode.h"
#include "utf8.h"

namespace {

constexpr size_t kLongestName = 16;

void AppendEscaped(char*& at, uint8_t byte) {
  static const char kDigits[] = "0123456789abcdef";
  *at++ = '\\';
  *at++ = 'x';
  *at++ = kDigits[byte >> 4];
  *at++ = kDigits[byte & 0xF];
}

}  // namespace

NameEncoding NameEncodingFor(FILE* stream) {
  // Lines converted whole by the host, and the page's, are UTF-8.
  if (HostConvertsLines() || RunsInAPage()) return NameEncoding::kUtf8;
  const Presentation presentation = PresentationFor(stream, Reader::kAPerson);
  if (presentation.encoding != TextEncoding::kShiftJis) return NameEncoding::kUtf8;
  return presentation.form == TextForm::kEnglish ? NameEncoding::kAscii : NameEncoding::kShiftJis;
}

bool ShowDiskName(const char* name, NameEncoding encoding, char (&out)[kShownNameRoom]) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(name);
  const void* nameEnd = std::memchr(name, 0, kLongestName);
  const size_t length = nameEnd != nullptr
                            ? static_cast<size_t>(static_cast<const char*>(nameEnd) - name)
                            : kLongestName;
  char* at = out;
  bool whole = true;
  for (size_t i = 0; i < length;) {
    char32_t codePoint = 0;
    const size_t taken = DecodeShiftJis(bytes + i, length - i, codePoint);
    if (taken == 0 || codePoint < 0x20 || codePoint == 0x7F ||
        (encoding == NameEncoding::kAscii && codePoint >= 0x80)) {
      // An ASCII terminal is shown every byte of a character it lacks.
      const size_t escaped = taken == 0 ? 1 : taken;
      for (size_t k = 0; k < escaped; ++k) AppendEscaped(at, bytes[i + k]);
      whole = whole && taken != 0 && codePoint >= 0x20 && codePoint != 0x7F;
      i += escaped;
      continue;
    }
    if (encoding == NameEncoding::kUtf8) {
      // Three bytes at most for two of Shift_JIS: the room of four holds it.
      at += EncodeUtf8(codePoint, at);
    } else {
      std::memcpy(at, bytes + i, taken);
      at += taken;
    }
    i += taken;
  }
  *at = '\0';
  return whole;
}
