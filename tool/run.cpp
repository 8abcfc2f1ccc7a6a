// The command line: usage, help and version, the list, or a run on a set,
// told in lines or (--json) as the document of its outcome.
#include "run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console.h"
#include "exit_status.h"
#include "globals.h"
#include "hints.h"
#include "host_console_window.h"
#include "host_documents.h"
#include "host_page.h"
#include "json_writer.h"
#include "list_mode.h"
#include "messages.h"
#include "run_json.h"
#include "set_run.h"
#include "version.h"

namespace {

// The program's name as a person at a terminal is shown it: without the
// directories it was started from, and without ".exe"; the tool's own name
// where it was started with none.
const char* BaseName(const char* invokedAs) {
  if (invokedAs[0] == '\0') return "qdf4game";
  const char* name = invokedAs;
  for (const char* at = invokedAs; *at != '\0'; ++at) {
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  static char withoutExe[256];
  size_t length = std::strlen(name);
  const char* exe = length >= 4 ? name + length - 4 : "";
  bool endsInExe =
      exe[0] == '.' && (exe[1] | 0x20) == 'e' && (exe[2] | 0x20) == 'x' && (exe[3] | 0x20) == 'e';
  if (!endsInExe || length >= sizeof withoutExe) return name;
  std::memcpy(withoutExe, name, length - 4);
  withoutExe[length - 4] = '\0';
  return withoutExe;
}

// Pipes get the name as invoked, as they always have.
int Usage(const char* invokedAs) {
  const char* shownName = IsForAPerson(stderr) ? BaseName(invokedAs) : invokedAs;
  PrintMessage(stderr, kMsgUsage, shownName);
  if (ConsoleWindowIsOurOwn()) {
    PrintHint(kHintUsageWindow);
  } else {
    PrintHint(kHintUsageExample, shownName, shownName);
  }
  return kStatusNoSource;
}

// The set of "--json SET" or "--json -- SET"; null where the arguments after
// --json are not exactly one set ("-" alone is a file of that name): the
// first argument is then a set's name, as it always was, so that a set
// named --json is still run on.
const char* JsonSet(int argc, char** argv) {
  int at = 2;
  if (at < argc && std::strcmp(argv[at], "--") == 0) {
    ++at;
  } else if (at < argc && argv[at][0] == '-' && argv[at][1] != '\0') {
    return nullptr;
  }
  return argc - at == 1 ? argv[at] : nullptr;
}

// The outcome, as the document of --json, handed to the page of the
// browser edition.
void HandOutcome() {
  if (!RunsInAPage()) return;
  JsonText text;
  JsonGatherInto(&text);
  WriteRunJson(theOutcome);
  JsonGatherInto(nullptr);
  if (!text.failed && text.bytes != nullptr) HandOutcomeToPage(text.bytes);
  std::free(text.bytes);
}

// The help is for a person wherever it goes (qdf4game --help | less): a
// pipe gets it in the language and encoding of the user's locale.
int Help() {
  PrintForAPerson(stdout, kMsgHelp);
  bool manualPage = WhereDocumentsAre() != Documents::kTextFilesBesideExe;
  PrintForAPerson(stdout, manualPage ? kMsgHelpMoreManual : kMsgHelpMoreBesideExe);
  return kStatusOk;
}

}  // namespace

int RunQdf4game(int argc, char** argv) {
  // An empty argument vector still gets a usage line, with an empty name.
  const char* invokedAs = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  if (argc < 2) return Usage(invokedAs);
  const char* first = argv[1];
  // Only an exact first argument is an option; "./--help" is a set.
  if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) return Help();
  if (std::strcmp(first, "--version") == 0) {
    PrintMessage(stdout, kMsgVersion, kQdf4gameVersion);
    return kStatusOk;
  }
  if (AsksForList(first)) {
    // The list's usage line is for a person wherever it goes: the program by
    // its name, as a terminal is shown it.
    return RunList(argc, argv, BaseName(invokedAs));
  }
  const char* jsonSet = std::strcmp(first, "--json") == 0 ? JsonSet(argc, argv) : nullptr;
  if (jsonSet != nullptr) {
    // The run's lines give way to the document; stderr, the files and the
    // status are the run's.
    WithholdOutputLines();
    const int status = RunOnSet(jsonSet);
    WriteRunJson(theOutcome);
    HandOutcome();
    // A document cut short (a full disk) is no document: a script must not
    // take a run that left it so for one that went well.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
      PrintMessage(stderr, kMsgRunJsonNotWritten, std::strerror(errno != 0 ? errno : EIO));
      return status != kStatusOk ? status : kStatusNoSource;
    }
    return status;
  }
  // A set dropped onto the exe is run in its own folder, whatever folder
  // Windows started the tool in; from a prompt the current directory stays.
  const char* set = first;
  if (ConsoleWindowIsOurOwn() && EnterFolderOf(first, &set)) HintInTheSetsFolder();
  int status = RunOnSet(set);
  HandOutcome();
  // Told last, after what the run made of the first name.
  HintIgnoredArguments(BaseName(invokedAs), argc - 1, argv + 1);
  return status;
}
