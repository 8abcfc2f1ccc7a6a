// Writing the text form of the list, for a person wherever it goes: a pipe
// or a file gets the language and encoding of the user's locale, as a
// terminal does (scripts take --json). Sizes are formatted here, as the
// texts take no 64-bit conversion.
#include "list_text.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "console.h"
#include "list_names.h"
#include "messages.h"

namespace {

struct Number {
  char text[24];
};

Number Format(int64_t value) {
  Number number{};
  std::snprintf(number.text, sizeof number.text, "%" PRId64, value);
  return number;
}

void PrintImage(int32_t index, const ImageFacts& image, NameEncoding encoding) {
  char shown[kShownNameRoom];
  ShowDiskName(image.name, encoding, shown);
  char unknownMedia[8];
  const char* media = MediaTypeName(image.mediaType);
  if (media == nullptr) {
    std::snprintf(unknownMedia, sizeof unknownMedia, "0x%02X",
                  static_cast<unsigned>(image.mediaType) & 0xFFu);
    media = unknownMedia;
  }
  PrintForAPerson(stdout, kMsgListImage, index + 1, shown, media,
                  Format(int64_t{image.diskSize}).text, image.tracksPresent);
  if (image.writeProtect == 0x10) {
    PrintForAPerson(stdout, kMsgListWriteProtected);
  } else if (image.writeProtect == 0x00) {
    PrintForAPerson(stdout, kMsgListNotWriteProtected);
  } else {
    PrintForAPerson(stdout, kMsgListWriteProtectByte, static_cast<unsigned>(image.writeProtect));
  }
  if (!image.diskB) {
    PrintForAPerson(stdout, kMsgLineEnd);
    return;
  }
  PrintForAPerson(stdout, kMsgListDiskB);
  for (int32_t i = 0; i < kCutFileCount; ++i) {
    const CutPlace& cut = kCutPlaces[i];
    PrintForAPerson(stdout, kMsgListCut, cut.fileName, static_cast<unsigned>(cut.loadAdr),
                    static_cast<unsigned>(cut.execAdr));
    PrintForAPerson(stdout, image.cutSucceeds[i] ? kMsgListCutSucceeds : kMsgListCutFails);
  }
}

bool AnyDiskB(const FileFacts& facts) {
  for (int32_t index = 0; index < facts.imageCount; ++index) {
    if (facts.images[index].diskB) return true;
  }
  return false;
}

}  // namespace

void PrintFileFacts(const char* path, const FileFacts& facts) {
  if (!facts.opened) {
    switch (facts.whyNotOpened) {
      case NotOpened::kMissing:
        PrintForAPerson(stderr, kHintSetMissing, path);
        break;
      case NotOpened::kDenied:
        PrintForAPerson(stderr, kHintSetDenied, path);
        break;
      case NotOpened::kDirectory:
        PrintForAPerson(stderr, kMsgListDirectory, path);
        break;
      case NotOpened::kNotAFile:
        PrintForAPerson(stderr, kMsgListNotAFile, path);
        break;
      case NotOpened::kLinkNotFollowed:
        PrintForAPerson(stderr, kHintSetLinkNotFollowed, path);
        break;
      case NotOpened::kNotTheirsToRead:
        PrintForAPerson(stderr, kHintSetNotTheirsToRead, path);
        break;
      case NotOpened::kOther:
        PrintForAPerson(stderr, kHintSetOther, path, std::strerror(facts.openError));
        break;
    }
    return;
  }
  // A file that is no D88 file holds no images to show, and none of the
  // faults of a set: what its bytes would say as one is noise. One in which
  // a Disk B was found all the same (a header of a media type no writer
  // names) is listed whole, as the run cuts it.
  if (facts.notD88 && !AnyDiskB(facts)) {
    PrintForAPerson(stdout, kMsgListFileNotD88, path, Format(facts.size).text);
    PrintForAPerson(stdout, kMsgListNotD88);
    return;
  }
  PrintForAPerson(stdout, kMsgListFile, path, Format(facts.size).text, facts.imageCount);
  const NameEncoding encoding = NameEncodingFor(stdout);
  for (int32_t index = 0; index < facts.imageCount; ++index) {
    PrintImage(index, facts.images[index], encoding);
  }
  if (facts.notD88) PrintForAPerson(stdout, kMsgListNotD88);
  if (facts.cutShortImage != 0) {
    PrintForAPerson(stdout, kMsgListCutShort, facts.cutShortImage, Format(facts.bytesMissing).text);
  }
  if (facts.bytesLeftOver != 0) {
    PrintForAPerson(stdout, kMsgListLeftOver, Format(facts.bytesLeftOver).text);
  }
  for (int32_t index = 0; index < facts.imageCount; ++index) {
    if (facts.images[index].tracksOutside != 0) {
      PrintForAPerson(stdout, kMsgListTracksOutside, index + 1, facts.images[index].tracksOutside);
    }
  }
  if (facts.tooSmallImage != 0) PrintForAPerson(stdout, kMsgListTooSmall, facts.tooSmallImage);
  if (facts.moreImagesThanRead) PrintForAPerson(stdout, kMsgListTooManyImages);
  if (facts.readError != 0) {
    PrintForAPerson(stdout, kMsgListReadFailed, std::strerror(facts.readError));
  }
  if (facts.chainsNoDiskHolds) PrintMessage(stdout, kMsgListChainsNoDiskHolds);
}
