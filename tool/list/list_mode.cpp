// The list mode: the arguments, then each file's facts in the form asked
// for. Every file named is listed, also after one that fails.
#include "list_mode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console.h"
#include "exit_status.h"
#include "list_facts.h"
#include "list_json.h"
#include "list_text.h"
#include "messages.h"

namespace {

// Large (64 images' facts): one for the whole list, not one on the stack.
FileFacts facts;

}  // namespace

bool AsksForList(const char* firstArgument) {
  return std::strcmp(firstArgument, "--list") == 0 || std::strcmp(firstArgument, "-l") == 0;
}

int RunList(int argc, char** argv, const char* shownName) {
  bool json = false;
  int first = 2;
  // A usage error is said to whoever typed the command, with --json too: a
  // script that gets one has the status to go by.
  for (; first < argc; ++first) {
    const char* argument = argv[first];
    if (std::strcmp(argument, "--") == 0) {
      ++first;
      break;
    }
    if (std::strcmp(argument, "--json") == 0) {
      json = true;
      continue;
    }
    // "-" alone is a file of that name; any other dash leads an option.
    if (argument[0] != '-' || argument[1] == '\0') break;
    PrintForAPerson(stderr, kMsgListUsage, shownName);
    return kStatusNoSource;
  }
  if (first >= argc) {
    PrintForAPerson(stderr, kMsgListUsage, shownName);
    return kStatusNoSource;
  }

  int status = kStatusOk;
  if (json) BeginListJson();
  for (int i = first; i < argc; ++i) {
    GatherFileFacts(argv[i], facts);
    if (json) {
      WriteFileJson(argv[i], facts);
    } else {
      PrintFileFacts(argv[i], facts);
    }
    if (!FileWasRead(facts)) status = kStatusNoSource;
  }
  if (json) EndListJson();
  // A list cut short by a full disk is no list: a script must not take it
  // for one with status 0.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    // Said as the list's own text is; the JSON form keeps the bytes it has
    // always had.
    const char* reason = std::strerror(errno != 0 ? errno : EIO);
    if (json) {
      PrintMessage(stderr, kMsgListNotWritten, reason);
    } else {
      PrintForAPerson(stderr, kMsgListNotWritten, reason);
    }
    return kStatusNoSource;
  }
  return status;
}
