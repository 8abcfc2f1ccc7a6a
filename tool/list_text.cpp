// Writing the text form of the list. Sizes are formatted here, as the texts
// take no 64-bit conversion.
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
  PrintMessage(stdout, kMsgListImage, index + 1, shown, media, Format(int64_t{image.diskSize}).text,
               image.tracksPresent);
  if (image.writeProtect == 0x10) {
    PrintMessage(stdout, kMsgListWriteProtected);
  } else if (image.writeProtect == 0x00) {
    PrintMessage(stdout, kMsgListNotWriteProtected);
  } else {
    PrintMessage(stdout, kMsgListWriteProtectByte, static_cast<unsigned>(image.writeProtect));
  }
  if (!image.diskB) {
    PrintMessage(stdout, kMsgLineEnd);
    return;
  }
  PrintMessage(stdout, kMsgListDiskB);
  for (int32_t i = 0; i < kCutFileCount; ++i) {
    const CutPlace& cut = kCutPlaces[i];
    PrintMessage(stdout, kMsgListCut, cut.fileName, static_cast<unsigned>(cut.loadAdr),
                 static_cast<unsigned>(cut.execAdr));
    PrintMessage(stdout, image.cutSucceeds[i] ? kMsgListCutSucceeds : kMsgListCutFails);
  }
}

}  // namespace

void PrintFileFacts(const char* path, const FileFacts& facts) {
  if (!facts.opened) {
    switch (facts.whyNotOpened) {
      case NotOpened::kMissing:
        PrintMessage(stderr, kHintSetMissing, path);
        break;
      case NotOpened::kDenied:
        PrintMessage(stderr, kHintSetDenied, path);
        break;
      case NotOpened::kDirectory:
        PrintMessage(stderr, kMsgListDirectory, path);
        break;
      case NotOpened::kNotAFile:
        PrintMessage(stderr, kMsgListNotAFile, path);
        break;
      case NotOpened::kLinkNotFollowed:
        PrintMessage(stderr, kHintSetLinkNotFollowed, path);
        break;
      case NotOpened::kNotTheirsToRead:
        PrintMessage(stderr, kHintSetNotTheirsToRead, path);
        break;
      case NotOpened::kOther:
        PrintMessage(stderr, kHintSetOther, path, std::strerror(facts.openError));
        break;
    }
    return;
  }
  PrintMessage(stdout, kMsgListFile, path, Format(facts.size).text, facts.imageCount);
  const NameEncoding encoding = NameEncodingFor(stdout);
  for (int32_t index = 0; index < facts.imageCount; ++index) {
    PrintImage(index, facts.images[index], encoding);
  }
  if (facts.notD88) PrintMessage(stdout, kMsgListNotD88);
  if (facts.cutShortImage != 0) {
    PrintMessage(stdout, kMsgListCutShort, facts.cutShortImage, Format(facts.bytesMissing).text);
  }
  if (facts.bytesLeftOver != 0) {
    PrintMessage(stdout, kMsgListLeftOver, Format(facts.bytesLeftOver).text);
  }
  for (int32_t index = 0; index < facts.imageCount; ++index) {
    if (facts.images[index].tracksOutside != 0) {
      PrintMessage(stdout, kMsgListTracksOutside, index + 1, facts.images[index].tracksOutside);
    }
  }
  if (facts.tooSmallImage != 0) PrintMessage(stdout, kMsgListTooSmall, facts.tooSmallImage);
  if (facts.moreImagesThanRead) PrintMessage(stdout, kMsgListTooManyImages);
  if (facts.readError != 0) {
    PrintMessage(stdout, kMsgListReadFailed, std::strerror(facts.readError));
  }
  if (facts.chainsNoDiskHolds) PrintMessage(stdout, kMsgListChainsNoDiskHolds);
}
