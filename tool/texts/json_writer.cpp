// Strings are written escaped as JSON requires; a path that is no UTF-8 (a
// POSIX name is bytes) has each byte that forms no character written as the
// text \xHH, as a terminal shows it, and a backslash of the path that would
// read as such a byte is written as \x5c, so that no two paths read the
// same. A pathHex member gives the bytes exactly.
#include "json_writer.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "utf8.h"

namespace {

// Whether the next member or element of the open object or array needs a
// comma before it.
bool needsComma = false;

// Where the text goes: standard output, or gathered in memory.
JsonText* gathered = nullptr;

void Emit(const char* bytes, size_t count) {
  if (gathered == nullptr) {
    std::fwrite(bytes, 1, count, stdout);
    return;
  }
  if (gathered->failed) return;
  if (gathered->length + count + 1 > gathered->room) {
    size_t room = gathered->room == 0 ? 4096 : gathered->room;
    while (gathered->length + count + 1 > room) room *= 2;
    char* grown = static_cast<char*>(std::realloc(gathered->bytes, room));
    if (grown == nullptr) {
      gathered->failed = true;
      return;
    }
    gathered->bytes = grown;
    gathered->room = room;
  }
  std::memcpy(gathered->bytes + gathered->length, bytes, count);
  gathered->length += count;
  gathered->bytes[gathered->length] = '\0';
}

void EmitByte(char byte) { Emit(&byte, 1); }

void EmitNumber(int64_t value) {
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%" PRId64, value);
  Emit(digits, static_cast<size_t>(length));
}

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

void JsonGatherInto(JsonText* text) {
  gathered = text;
  needsComma = false;
}

void JsonRaw(const char* text) { Emit(text, std::strlen(text)); }

void JsonString(const char* text, JsonForm form) {
  EmitByte('"');
  const auto* at = reinterpret_cast<const unsigned char*>(text);
  while (*at != 0) {
    const unsigned char byte = *at;
    char escaped[8];
    if (form == JsonForm::kPath && ReadsAsByte(at)) {
      JsonRaw("\\\\x5c");
      ++at;
    } else if (byte == '"' || byte == '\\') {
      EmitByte('\\');
      EmitByte(static_cast<char>(byte));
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
        Emit(reinterpret_cast<const char*>(at), length);
        at += length;
      }
    }
  }
  EmitByte('"');
}

void JsonKey(const char* key) {
  if (needsComma) EmitByte(',');
  JsonString(key, JsonForm::kText);
  EmitByte(':');
  needsComma = true;
}

void JsonOpen(char bracket) {
  EmitByte(bracket);
  needsComma = false;
}

void JsonClose(char bracket) {
  EmitByte(bracket);
  needsComma = true;
}

void JsonNextElement() {
  if (needsComma) EmitByte(',');
  needsComma = false;
}

void JsonNumberMember(const char* key, int64_t value) {
  JsonKey(key);
  EmitNumber(value);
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
  EmitByte('"');
  static constexpr char kHexDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    EmitByte(kHexDigits[byte >> 4]);
    EmitByte(kHexDigits[byte & 0xF]);
  }
  EmitByte('"');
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
  EmitNumber(value);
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
