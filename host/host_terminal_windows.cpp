// The terminal on Windows: a console is told by its mode, the language by
// the UI language, and a line is converted from UTF-8 whole: to UTF-16 for a
// console, to code page 932 for anything else.
#include <windows.h>

#include <cstdlib>

#include "host_stream_kinds.h"
#include "host_terminal.h"
#include "windows_interop.h"

StreamKind KindOfStream(FILE* stream) {
  const int descriptor = _fileno(stream);
  StreamKind kind = StreamKind::kFileOrPipe;
  if (RecalledStreamKind(stream, descriptor, kind)) return kind;
  DWORD mode = 0;
  kind = GetConsoleMode(HandleOf(stream), &mode) != 0 ? StreamKind::kWindowsConsole
                                                      : StreamKind::kFileOrPipe;
  RememberStreamKind(stream, descriptor, kind);
  return kind;
}

const char* TerminalCodeset(StreamKind) { return nullptr; }

Language UsersLanguage() {
  return UiLanguageIsJapanese(GetUserDefaultUILanguage()) ? Language::kJapanese
                                                          : Language::kEnglish;
}

bool HostConvertsLines() { return true; }

void WriteHostLine(FILE* stream, StreamKind kind, const char* line, size_t) {
  int wideLength = MultiByteToWideChar(CP_UTF8, 0, line, -1, nullptr, 0);
  if (wideLength <= 0) return;
  auto* wide = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * wideLength));
  if (wide == nullptr) return;
  MultiByteToWideChar(CP_UTF8, 0, line, -1, wide, wideLength);
  if (kind == StreamKind::kWindowsConsole) {
    std::fflush(stream);
    DWORD written = 0;
    WriteConsoleW(HandleOf(stream), wide, static_cast<DWORD>(wideLength - 1), &written, nullptr);
  } else {
    int narrowLength = WideCharToMultiByte(932, 0, wide, -1, nullptr, 0, "?", nullptr);
    char* narrow = narrowLength > 0 ? static_cast<char*>(std::malloc(narrowLength)) : nullptr;
    if (narrow != nullptr &&
        WideCharToMultiByte(932, 0, wide, -1, narrow, narrowLength, "?", nullptr) > 0) {
      std::fputs(narrow, stream);
    }
    std::free(narrow);
  }
  std::free(wide);
}
