// The entry point on Windows: wmain takes the command line in UTF-16, and
// each argument is converted to UTF-8 once, so that a name that the code
// page cannot spell still reaches the file system whole (host_file converts
// it back for the wide interfaces). The copies live until the process ends.
// malloc rather than std::string, as in the rest of the host layer: no C++
// runtime library.
#include <windows.h>

#include <cstdlib>

#include "host_entry.h"

namespace {

// The arguments in UTF-8, in one block: the pointers, then the strings. An
// argument that is no valid UTF-16 (a lone surrogate) takes U+FFFD in its
// place, as WideCharToMultiByte does. Null when there is no room.
char** Utf8Arguments(int argc, wchar_t** wideArgv) {
  if (argc < 0) return nullptr;
  const size_t pointers = (static_cast<size_t>(argc) + 1) * sizeof(char*);
  size_t room = pointers;
  for (int i = 0; i < argc; ++i) {
    int size = WideCharToMultiByte(CP_UTF8, 0, wideArgv[i], -1, nullptr, 0, nullptr, nullptr);
    room += size > 0 ? static_cast<size_t>(size) : 1;
  }
  char* block = static_cast<char*>(std::malloc(room));
  if (block == nullptr) return nullptr;
  char** argv = reinterpret_cast<char**>(block);
  char* at = block + pointers;
  char* const end = block + room;
  for (int i = 0; i < argc; ++i) {
    argv[i] = at;
    int size = WideCharToMultiByte(CP_UTF8, 0, wideArgv[i], -1, at, static_cast<int>(end - at),
                                   nullptr, nullptr);
    if (size <= 0) {
      *at = '\0';
      size = 1;
    }
    at += size;
  }
  argv[argc] = nullptr;
  return argv;
}

}  // namespace

int wmain(int argc, wchar_t** wideArgv) { return ToolMain(argc, Utf8Arguments(argc, wideArgv)); }
