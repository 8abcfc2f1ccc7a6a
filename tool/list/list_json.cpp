// Writing the JSON form of the list. Strings are written escaped as JSON
// requires; a path that is no UTF-8 (a POSIX name is bytes) has each byte
// that forms no character written as the text \xHH, as a terminal shows it,
// and a backslash of the path that would read as such a byte is written as
// \x5c, so that no two paths read the same. pathHex gives the bytes exactly.
#include "list_json.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "list_names.h"
#include "utf8.h"

namespace {

// Whether the next member or element of the open object or array needs a
// comma before it.
bool needsComma = false;
bool firstFile = true;

void Put(const char* text) { std::fputs(text, stdout); }

bool IsHexDigit(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f') ||
         (byte >= 'A' && byte <= 'F');
}

// Whether the text at a backslash reads as a byte written \xHH. The digits
// may be of either case: a script that reads them so must not be misled.
bool ReadsAsByte(const unsigned char* at) {
  return at[0] == '\\' && at[1] == 'x' && IsHexDigit(at[2]) && IsHexDigit(at[3]);
}

// A path is written so that its text reads back as its bytes; any other
// string (keys, disk names already shown, reasons) as it is.
enum class Form { kText, kPath };

void PutString(const char* text, Form form) {
  std::fputc('"', stdout);
  const auto* at = reinterpret_cast<const unsigned char*>(text);
  while (*at != 0) {
    const unsigned char byte = *at;
    char escaped[8];
    if (form == Form::kPath && ReadsAsByte(at)) {
      Put("\\\\x5c");
      ++at;
    } else if (byte == '"' || byte == '\\') {
      std::fputc('\\', stdout);
      std::fputc(byte, stdout);
      ++at;
    } else if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      Put(escaped);
      ++at;
    } else {
      const size_t length = Utf8SequenceLength(at);
      if (length == 0) {
        std::snprintf(escaped, sizeof escaped, "\\\\x%02x", byte);
        Put(escaped);
        ++at;
      } else {
        std::fwrite(at, 1, length, stdout);
        at += length;
      }
    }
  }
  std::fputc('"', stdout);
}

void Key(const char* key) {
  if (needsComma) std::fputc(',', stdout);
  PutString(key, Form::kText);
  std::fputc(':', stdout);
  needsComma = true;
}

void Open(char bracket) {
  std::fputc(bracket, stdout);
  needsComma = false;
}

void Close(char bracket) {
  std::fputc(bracket, stdout);
  needsComma = true;
}

// An element of an array, after the first.
void NextElement() {
  if (needsComma) std::fputc(',', stdout);
  needsComma = false;
}

void NumberMember(const char* key, int64_t value) {
  Key(key);
  std::printf("%" PRId64, value);
}

void StringMember(const char* key, const char* value) {
  Key(key);
  if (value == nullptr) {
    Put("null");
  } else {
    PutString(value, Form::kText);
  }
}

// The bytes exactly, two lower-case hex digits a byte.
void HexMember(const char* key, const char* bytes, size_t count) {
  Key(key);
  std::fputc('"', stdout);
  for (size_t i = 0; i < count; ++i) std::printf("%02x", static_cast<unsigned char>(bytes[i]));
  std::fputc('"', stdout);
}

void BoolMember(const char* key, bool value) {
  Key(key);
  Put(value ? "true" : "false");
}

// Why a file was not opened, as a word a script compares with, or in the
// system's own words where none of the words says it.
const char* NotOpenedWord(const FileFacts& facts) {
  switch (facts.whyNotOpened) {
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
  return std::strerror(facts.openError);
}

void WriteImage(int32_t index, const ImageFacts& image) {
  Open('{');
  NumberMember("number", index + 1);
  NumberMember("offset", image.offset);
  char shown[kShownNameRoom];
  const bool decoded = ShowDiskName(image.name, NameEncoding::kUtf8, shown);
  StringMember("name", shown);
  size_t nameLength = 0;
  while (nameLength < 16 && image.name[nameLength] != '\0') ++nameLength;
  HexMember("nameHex", image.name, nameLength);
  BoolMember("nameDecoded", decoded);
  NumberMember("mediaType", image.mediaType);
  StringMember("media", MediaTypeName(image.mediaType));
  NumberMember("diskSize", image.diskSize);
  NumberMember("writeProtect", image.writeProtect);
  BoolMember("writeProtected", image.writeProtect == 0x10);
  NumberMember("tracks", image.tracksPresent);
  NumberMember("tracksOutside", image.tracksOutside);
  BoolMember("diskB", image.diskB);
  if (image.diskB) {
    Key("cuts");
    Open('[');
    for (int32_t i = 0; i < kCutFileCount; ++i) {
      const CutPlace& cut = kCutPlaces[i];
      NextElement();
      Open('{');
      StringMember("file", cut.fileName);
      NumberMember("loadAddress", cut.loadAdr);
      NumberMember("startAddress", cut.execAdr);
      BoolMember("succeeds", image.cutSucceeds[i]);
      Close('}');
    }
    Close(']');
  }
  Close('}');
}

// One problem: its kind, and the image it concerns (from 1) where there is
// one, and a count where it has one.
void Problem(const char* kind, int32_t image, const char* countKey, int64_t count) {
  NextElement();
  Open('{');
  StringMember("kind", kind);
  if (image != 0) NumberMember("image", image);
  if (countKey != nullptr) NumberMember(countKey, count);
  Close('}');
}

void WriteProblems(const FileFacts& facts) {
  Key("problems");
  Open('[');
  if (facts.notD88) Problem("not-d88", 0, nullptr, 0);
  if (facts.cutShortImage != 0) {
    Problem("cut-short", facts.cutShortImage, "bytesMissing", facts.bytesMissing);
  }
  if (facts.bytesLeftOver != 0) Problem("bytes-left-over", 0, "bytes", facts.bytesLeftOver);
  for (int32_t index = 0; index < facts.imageCount; ++index) {
    if (facts.images[index].tracksOutside != 0) {
      Problem("tracks-outside", index + 1, "tracks", facts.images[index].tracksOutside);
    }
  }
  if (facts.tooSmallImage != 0) Problem("disk-size-too-small", facts.tooSmallImage, nullptr, 0);
  if (facts.moreImagesThanRead) Problem("more-than-64-images", 0, nullptr, 0);
  if (facts.readError != 0) {
    NextElement();
    Open('{');
    StringMember("kind", "read-error");
    StringMember("error", std::strerror(facts.readError));
    Close('}');
  }
  if (facts.chainsNoDiskHolds) Problem("chains-no-disk-holds", 0, nullptr, 0);
  Close(']');
}

}  // namespace

void BeginListJson() {
  firstFile = true;
  Open('{');
  Key("files");
  Open('[');
}

void WriteFileJson(const char* path, const FileFacts& facts) {
  if (!firstFile) std::fputc(',', stdout);
  firstFile = false;
  Put("\n");
  Open('{');
  Key("path");
  PutString(path, Form::kPath);
  HexMember("pathHex", path, std::strlen(path));
  BoolMember("opened", facts.opened);
  if (!facts.opened) {
    StringMember("error", NotOpenedWord(facts));
    BoolMember("read", false);
    Close('}');
    return;
  }
  BoolMember("read", FileWasRead(facts));
  NumberMember("size", facts.size);
  BoolMember("d88", !facts.notD88);
  Key("images");
  Open('[');
  for (int32_t index = 0; index < facts.imageCount; ++index) {
    NextElement();
    WriteImage(index, facts.images[index]);
  }
  Close(']');
  WriteProblems(facts);
  Close('}');
}

void EndListJson() {
  Put("\n");
  Close(']');
  Close('}');
  Put("\n");
}
