// Every member is written whatever the run reached, so that a script reads
// one shape: a step not reached has its booleans false, its counts 0 and its
// other members null. Names are the list's words (json_writer.h).
#include "run_json.h"

#include <cerrno>
#include <cstring>

#include "d88_image.h"
#include "disk_b_layout.h"
#include "file_names.h"
#include "host_file.h"
#include "json_writer.h"

namespace {

// Null stands for a run with no failure: kNone breaks out of the switch to the last return, as
// would a value with no case here. A new RunFailure needs its own case, or its failure would read
// as none.
const char* FailureWord(RunFailure failure) {
  switch (failure) {
    case RunFailure::kNone:
      break;
    case RunFailure::kSetNotOpened:
      return "set-not-opened";
    case RunFailure::kSetUnreadable:
      return "set-unreadable";
    case RunFailure::kSetIsAnOutput:
      return "set-is-an-output";
    case RunFailure::kDiskNotWritten:
      return "disk-not-written";
    case RunFailure::kDiskLeftBlank:
      return "disk-left-blank";
  }
  return nullptr;
}

const char* FitWord(LoaderFit fit) {
  switch (fit) {
    case LoaderFit::kEmpty:
      return "empty";
    case LoaderFit::kShort:
      return "short";
    case LoaderFit::kWhole:
      return "whole";
    case LoaderFit::kLonger:
      return "longer";
  }
  return nullptr;
}

// Unlike FailureWord, the empty case has a word of its own, so "from" is a string for every load.
const char* SourceWord(LoadSource from) {
  switch (from) {
    case LoadSource::kFile:
      return "file";
    case LoadSource::kCut:
      return "cut";
    case LoadSource::kNone:
      break;
  }
  return "none";
}

// The system's reason in its own words; null for none.
const char* ReasonWords(int error) { return error != 0 ? std::strerror(error) : nullptr; }

// A number, or null where it is 0 (an image counted from 1 that is none).
void ImageMember(const char* key, int32_t image) {
  if (image == 0) {
    JsonNullMember(key);
  } else {
    JsonNumberMember(key, image);
  }
}

void WriteSet(const SetOutcome& set) {
  JsonKey("set");
  JsonOpen('{');
  // std::strlen below must not be given a null pointer, so a missing path is written as an empty
  // string of length 0.
  const char* path = set.path != nullptr ? set.path : "";
  JsonPathMember("path", path);
  JsonHexMember("pathHex", path, std::strlen(path));
  JsonBoolMember("opened", set.opened);
  if (!set.opened) JsonStringMember("error", JsonNotOpenedWord(set.whyNotOpened, set.openError));
  // A readError of 0 is not enough by itself: a set that was never opened has had no read to fail,
  // so both are asked for.
  JsonBoolMember("read", set.opened && set.readError == 0);
  if (set.opened && set.readError != 0) {
    // This value is the program's own and not a system error, so it is picked out before
    // std::strerror sees it.
    JsonStringMember("readError", set.readError == kChainsNoDiskHolds
                                      ? "chains-no-disk-holds"
                                      : std::strerror(set.readError));
  }
  // An index into kOutputFiles, where 0 is a real file; only a negative value means that the set
  // matches no output.
  JsonStringMember("sameAsOutput",
                   set.sameAsOutput >= 0 ? kOutputFiles[set.sameAsOutput] : nullptr);
  JsonNumberMember("images", set.imagesRead);
  // Three answers: null says the question was never judged, while false says it was judged and the
  // set is not one.
  if (set.d88Judged) {
    JsonBoolMember("d88", set.d88);
  } else {
    JsonNullMember("d88");
  }
  JsonClose('}');
}

void WriteDiskB(const RunOutcome& outcome) {
  JsonKey("diskB");
  JsonOpen('{');
  JsonNumberMember("count", outcome.diskBCount);
  JsonKey("images");
  JsonOpen('[');
  // The count may be larger than the number of images kept, so the loop stops at whichever is
  // smaller. With a count of kMostDiskBKept + 2, "count" gives that full number and the list ends
  // two short of it.
  for (int32_t i = 0; i < outcome.diskBCount && i < kMostDiskBKept; ++i) {
    JsonNumberElement(outcome.diskBImages[i]);
  }
  JsonClose(']');
  JsonClose('}');
}

void WriteCuts(const RunOutcome& outcome) {
  JsonNumberMember("cutCount", outcome.cutCount);
  JsonKey("cuts");
  JsonOpen('[');
  // Bounded as in WriteDiskB: "cutCount" may exceed the length of "cuts".
  for (int32_t i = 0; i < outcome.cutCount && i < kMostCutsKept; ++i) {
    const CutOutcome& cut = outcome.cuts[i];
    JsonNextElement();
    JsonOpen('{');
    JsonNumberMember("image", cut.image);
    // cutFile indexes kCutPlaces unchecked, so whoever fills the outcome must keep it in range.
    JsonStringMember("file", kCutPlaces[cut.cutFile].fileName);
    JsonBoolMember("read", cut.read);
    JsonBoolMember("fileCanBeMade", cut.fileCanBeMade);
    JsonClose('}');
  }
  JsonClose(']');
}

void WriteOutputs(const RunOutcome& outcome) {
  JsonKey("outputs");
  JsonOpen('[');
  // outcome.outputs and kOutputFiles share one order, and every output gets an entry, whether it
  // was placed or not.
  for (int32_t i = 0; i < kOutputFileCount; ++i) {
    const OutputOutcome& output = outcome.outputs[i];
    JsonNextElement();
    JsonOpen('{');
    JsonStringMember("file", kOutputFiles[i]);
    JsonBoolMember("meant", output.meant);
    JsonBoolMember("placed", output.placed);
    JsonBoolMember("earlierKept", output.earlierKept);
    JsonBoolMember("inPlace", output.inPlace);
    // Only the first kCutFileCount outputs come from an image, and only once placed; the 0 passed
    // for the others becomes null in ImageMember.
    ImageMember("image", i < kCutFileCount && output.placed ? output.image : 0);
    JsonStringMember("error", ReasonWords(output.error));
    JsonClose('}');
  }
  JsonClose(']');
}

// Why a file that is there was not taken, in the list's words where it has
// them.
const char* LoadErrorWord(int32_t load, int error) {
  // Loads 0 and 1 skip this word, so ELOOP on them falls through to the system's own text. The two
  // codes below must also be tested before ReasonWords, which would hand them to std::strerror.
  if (error == ELOOP && load >= 2) return "link";
  if (error == kLinkNotFollowed) return "link-not-followed";
  if (error == kNotTheirsToRead) return "not-theirs-to-read";
  return ReasonWords(error);
}

void WriteLoads(const RunOutcome& outcome) {
  JsonKey("loads");
  JsonOpen('[');
  for (int32_t i = 0; i < kLoadCount; ++i) {
    const LoadOutcome& load = outcome.loads[i];
    // The first two entries of kLoadFiles are the loaders, the only loads judged for fit.
    const bool loader = i < 2;
    JsonNextElement();
    JsonOpen('{');
    JsonStringMember("file", kLoadFiles[i]);
    JsonStringMember("from", SourceWord(load.from));
    ImageMember("image", load.from == LoadSource::kCut ? load.image : 0);
    JsonBoolMember("found", load.found);
    JsonNumberMember("length", load.length);
    // A loader that was not found gets a null fit, which keeps it apart from one judged "empty".
    const bool judged = loader && load.found;
    JsonStringMember("fit", judged ? FitWord(JudgeLoad(outcome, i)) : nullptr);
    // The flag has meaning only for a short loader. Load 0, found and short, gives "short" and
    // true or false; load 2 gives null for both members.
    if (judged && JudgeLoad(outcome, i) == LoaderFit::kShort) {
      JsonBoolMember("restIsZero", load.restIsZero);
    } else {
      JsonNullMember("restIsZero");
    }
    JsonStringMember("error", LoadErrorWord(i, load.error));
    JsonClose('}');
  }
  JsonClose(']');
}

void WriteDisk(const DiskOutcome& disk) {
  JsonKey("disk");
  JsonOpen('{');
  JsonStringMember("file", kNewImageFile);
  JsonBoolMember("made", disk.made);
  JsonBoolMember("filled", disk.filled);
  JsonBoolMember("written", disk.written);
  JsonBoolMember("replacedEarlier", disk.replacedEarlier);
  JsonBoolMember("blankOverOther", disk.blankOverOther);
  JsonClose('}');
}

}  // namespace

// The helpers write their keys straight into the object opened here, so they must run between this
// JsonOpen and the last JsonClose. Their order is the order of the members in the output.
void WriteRunJson(const RunOutcome& outcome) {
  JsonOpen('{');
  WriteSet(outcome.set);
  WriteDiskB(outcome);
  WriteCuts(outcome);
  WriteOutputs(outcome);
  WriteLoads(outcome);
  WriteDisk(outcome.disk);
  JsonNumberMember("status", outcome.status);
  JsonStringMember("failure", FailureWord(outcome.failure));
  JsonClose('}');
  JsonRaw("\n");
}
