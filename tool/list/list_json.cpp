// Writing the JSON form of the list, with the writer the run's document
// shares (json_writer.h): paths as their text reads back as their bytes,
// pathHex the bytes exactly.
#include "list_json.h"

#include <cstring>

#include "json_writer.h"
#include "list_names.h"

namespace {

// The facts of the files go out as one JSON object whose "files" array takes one object per file.
// BeginListJson opens both, WriteFileJson adds an element for each file and EndListJson closes
// both, so the calls must come in that order. Within a file, WriteImage writes each image and
// WriteProblems then gathers what is wrong into one array. This flag is the state these functions
// share between calls: it is true until a file has been written, so that a comma goes before every
// file but the first.
bool firstFile = true;

void WriteImage(int32_t index, const ImageFacts& image) {
  JsonOpen('{');
  JsonNumberMember("number", index + 1);
  JsonNumberMember("offset", image.offset);
  char shown[kShownNameRoom];
  const bool decoded = ShowDiskName(image.name, NameEncoding::kUtf8, shown);
  JsonStringMember("name", shown);
  // A name that fills all 16 bytes needs no zero byte to end it; the bytes 41 42 00 give a length
  // of 2.
  size_t nameLength = 0;
  while (nameLength < 16 && image.name[nameLength] != '\0') ++nameLength;
  JsonHexMember("nameHex", image.name, nameLength);
  JsonBoolMember("nameDecoded", decoded);
  JsonNumberMember("mediaType", image.mediaType);
  // MediaTypeName returns null for a type outside its table; the number in mediaType still tells
  // such types apart.
  JsonStringMember("media", MediaTypeName(image.mediaType));
  JsonNumberMember("diskSize", image.diskSize);
  JsonNumberMember("writeProtect", image.writeProtect);
  // True for 0x10 alone: a byte such as 0x01 gives false here, and writeProtect above shows its
  // value.
  JsonBoolMember("writeProtected", image.writeProtect == 0x10);
  JsonNumberMember("tracks", image.tracksPresent);
  JsonNumberMember("tracksOutside", image.tracksOutside);
  JsonBoolMember("diskB", image.diskB);
  // The key is left out for other images, whose cuts were never tried.
  if (image.diskB) {
    JsonKey("cuts");
    JsonOpen('[');
    for (int32_t i = 0; i < kCutFileCount; ++i) {
      const CutPlace& cut = kCutPlaces[i];
      JsonNextElement();
      JsonOpen('{');
      JsonStringMember("file", cut.fileName);
      JsonNumberMember("loadAddress", cut.loadAdr);
      JsonNumberMember("startAddress", cut.execAdr);
      JsonBoolMember("succeeds", image.cutSucceeds[i]);
      JsonClose('}');
    }
    JsonClose(']');
  }
  JsonClose('}');
}

// One problem: its kind, and the image it concerns (from 1) where there is
// one, and a count where it has one.
void Problem(const char* kind, int32_t image, const char* countKey, int64_t count) {
  JsonNextElement();
  JsonOpen('{');
  JsonStringMember("kind", kind);
  if (image != 0) JsonNumberMember("image", image);
  // The key decides whether the count is written, not its value, so a count of 0 would still
  // appear.
  if (countKey != nullptr) JsonNumberMember(countKey, count);
  JsonClose('}');
}

// The array is written even when it stays empty, and images with tracks outside add one element
// each.
void WriteProblems(const FileFacts& facts) {
  JsonKey("problems");
  JsonOpen('[');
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
  // Written out member by member because Problem can add only numbers to the kind.
  if (facts.readError != 0) {
    JsonNextElement();
    JsonOpen('{');
    JsonStringMember("kind", "read-error");
    JsonStringMember("error", std::strerror(facts.readError));
    JsonClose('}');
  }
  if (facts.chainsNoDiskHolds) Problem("chains-no-disk-holds", 0, nullptr, 0);
  JsonClose(']');
}

}  // namespace

void BeginListJson() {
  firstFile = true;
  JsonOpen('{');
  JsonKey("files");
  JsonOpen('[');
}

void WriteFileJson(const char* path, const FileFacts& facts) {
  if (!firstFile) JsonRaw(",");
  firstFile = false;
  JsonRaw("\n");
  JsonOpen('{');
  JsonPathMember("path", path);
  JsonHexMember("pathHex", path, std::strlen(path));
  JsonBoolMember("opened", facts.opened);
  // A file that was not opened has no size, images or problems members. Its object must be closed
  // before the early return, or the braces would no longer pair.
  if (!facts.opened) {
    JsonStringMember("error", JsonNotOpenedWord(facts.whyNotOpened, facts.openError));
    JsonBoolMember("read", false);
    JsonClose('}');
    return;
  }
  JsonBoolMember("read", FileWasRead(facts));
  JsonNumberMember("size", facts.size);
  // This can be true beside a false "read": a read error before the first image leaves notD88
  // false.
  JsonBoolMember("d88", !facts.notD88);
  JsonKey("images");
  JsonOpen('[');
  for (int32_t index = 0; index < facts.imageCount; ++index) {
    JsonNextElement();
    WriteImage(index, facts.images[index]);
  }
  JsonClose(']');
  WriteProblems(facts);
  JsonClose('}');
}

void EndListJson() {
  JsonRaw("\n");
  JsonClose(']');
  JsonClose('}');
  JsonRaw("\n");
}
