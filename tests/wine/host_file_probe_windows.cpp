// Calls the host layer's file functions of the Windows build on the names
// given (the rename is one of the host's own steps of replacing a file) and
// prints what they return, so that the Wine tests can see the reason a call
// gives, which the tool itself shows only on a console. A probe for the Wine
// tests, not a part of the tool.
//   host_file_probe.exe replace FROM TO         "replaced" or "refused: REASON"
//   host_file_probe.exe load never|trusted PATH  "loaded N bytes" or "refused: REASON"
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host_file.h"
#include "host_replace_steps.h"

namespace {

void PrintRefusal(int errorNumber) {
  static const struct {
    int number;
    const char* name;
  } kNames[] = {{EACCES, "EACCES"}, {EBUSY, "EBUSY"}, {EINVAL, "EINVAL"},
                {EISDIR, "EISDIR"}, {ELOOP, "ELOOP"}, {ENOENT, "ENOENT"}};
  for (const auto& known : kNames) {
    if (known.number == errorNumber) {
      std::printf("refused: %s\n", known.name);
      return;
    }
  }
  std::printf("refused: errno %d\n", errorNumber);
}

}  // namespace

int main(int argc, char** argv) {
  int errorNumber = 0;
  if (argc == 4 && std::strcmp(argv[1], "replace") == 0) {
    if (!ReplaceHostFile(argv[2], argv[3], errorNumber)) {
      PrintRefusal(errorNumber);
      return 1;
    }
    std::puts("replaced");
    return 0;
  }
  bool never = argc == 4 && std::strcmp(argv[2], "never") == 0;
  if (argc == 4 && std::strcmp(argv[1], "load") == 0 &&
      (never || std::strcmp(argv[2], "trusted") == 0)) {
    FILE* stream =
        OpenHostFileToLoad(argv[3], never ? LoadLinks::kNever : LoadLinks::kTrusted, errorNumber);
    if (stream == nullptr) {
      PrintRefusal(errorNumber);
      return 1;
    }
    size_t length = 0;
    char bytes[4096];
    for (size_t got; (got = std::fread(bytes, 1, sizeof bytes, stream)) > 0;) length += got;
    bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed) {
      std::puts("read failed");
      return 1;
    }
    std::printf("loaded %zu bytes\n", length);
    return 0;
  }
  std::fputs("usage: host_file_probe replace FROM TO | load never|trusted PATH\n", stderr);
  return 2;
}
