// Strings are written escaped as JSON requires; a path that is no UTF-8 (a
// POSIX name is bytes) has each byte that forms no character written as the
// text \xHH, as a terminal shows it, and a backslash of the path that would
// read as such a byte is written as \x5c, so that no two paths read the
// same. A pathHex member gives the bytes exactly.
#include "json_writer.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "utf8.h"

namespace {

// Whether the next member or element of the open object or array needs a
// comma before it.
bool needsComma = false;

bool IsHexDigit(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f') ||
         (byte >= 'A' && byte <= 'F');
}

// Whether the text at a backslash reads as a byte written \xHH. The digits
// may be of either case: a script that reads them so must not be misled.
bool ReadsAsByte(const unsigned char* at) {
  return at[0] == '\\' && at[1] == 'x' && IsHexDigit(at[2]) && IsHexDigit(at[3]);
}

}  // namespace

void JsonRaw(const char* text) { std::fputs(text, stdout); }

void JsonString(const char* text, JsonForm form) {
  std::fputc('"', stdout);
  const auto* at = reinterpret_cast<const unsigned char*>(text);
  while (*at != 0) {
    const unsigned char byte = *at;
    char escaped[8];
    if (form == JsonForm::kPath && ReadsAsByte(at)) {
      JsonRaw("\\\\x5c");
      ++at;
    } else if (byte == '"' || byte == '\\') {
      std::fputc('\\', stdout);
      std::fputc(byte, stdout);
      ++at;
    } else if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      JsonRaw(escaped);
      ++at;
    } else {
      const size_t length = Utf8SequenceLength(at);
      if (length == 0) {
        std::snprintf(escaped, sizeof escaped, "\\\\x%02x", byte);
        JsonRaw(escaped);
        ++at;
      } else {
        std::fwrite(at, 1, length, stdout);
        at += length;
      }
    }
  }
  std::fputc('"', stdout);
}

void JsonKey(const char* key) {
  if (needsComma) std::fputc(',', stdout);
  JsonString(key, JsonForm::kText);
  std::fputc(':', stdout);
  needsComma = true;
}

void JsonOpen(char bracket) {
  std::fputc(bracket, stdout);
  needsComma = false;
}

void JsonClose(char bracket) {
  std::fputc(bracket, stdout);
  needsComma = true;
}

void JsonNextElement() {
  if (needsComma) std::fputc(',', stdout);
  needsComma = false;
}

void JsonNumberMember(const char* key, int64_t value) {
  JsonKey(key);
  std::printf("%" PRId64, value);
}

void JsonStringMember(const char* key, const char* value) {
  JsonKey(key);
  if (value == nullptr) {
    JsonRaw("null");
  } else {
    JsonString(value, JsonForm::kText);
  }
}

void JsonPathMember(const char* key, const char* path) {
  JsonKey(key);
  JsonString(path, JsonForm::kPath);
}

void JsonHexMember(const char* key, const char* bytes, size_t count) {
  JsonKey(key);
  std::fputc('"', stdout);
  for (size_t i = 0; i < count; ++i) std::printf("%02x", static_cast<unsigned char>(bytes[i]));
  std::fputc('"', stdout);
}

void JsonBoolMember(const char* key, bool value) {
  JsonKey(key);
  JsonRaw(value ? "true" : "false");
}

void JsonNullMember(const char* key) {
  JsonKey(key);
  JsonRaw("null");
}

void JsonNumberElement(int64_t value) {
  JsonNextElement();
  std::printf("%" PRId64, value);
  needsComma = true;
}

const char* JsonNotOpenedWord(NotOpened why, int reason) {
  switch (why) {
    case NotOpened::kMissing:
      return "missing";
    case NotOpened::kDenied:
      return "permission-denied";
    case NotOpened::kDirectory:
      return "directory";
    case NotOpened::kNotAFile:
      return "not-a-file";
    case NotOpened::kLinkNotFollowed:
      return "link-not-followed";
    case NotOpened::kNotTheirsToRead:
      return "not-theirs-to-read";
    case NotOpened::kOther:
      break;
  }
  return std::strerror(reason);
}
