// The terminal on Windows: a console is told by its mode, the language by
// the UI language, and a line is converted from UTF-8 whole: to UTF-16 for a
// console, to code page 932 or the console's code page for anything else.
#include <windows.h>

#include <cstdlib>

#include "host_console_wrap.h"
#include "host_stream_kinds.h"
#include "host_terminal.h"
#include "windows_interop.h"

namespace {

// The code page in which a person's text goes into a file or a pipe: the
// console's, as a command prompt's own commands write it; a process with no
// console (started by a program, not from a prompt) takes the OEM code page
// that a console of this system would have.
UINT PersonsCodePage() {
  UINT codePage = GetConsoleOutputCP();
  return codePage != 0 ? codePage : GetOEMCP();
}

// wide in codePage, written to stream. UTF-8 and a few others refuse a
// default character: they are asked again without one.
void WriteNarrow(FILE* stream, UINT codePage, const wchar_t* wide) {
  const char* defaultChar = "?";
  int narrowLength = WideCharToMultiByte(codePage, 0, wide, -1, nullptr, 0, defaultChar, nullptr);
  if (narrowLength <= 0) {
    defaultChar = nullptr;
    narrowLength = WideCharToMultiByte(codePage, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  }
  char* narrow = narrowLength > 0 ? static_cast<char*>(std::malloc(narrowLength)) : nullptr;
  if (narrow != nullptr &&
      WideCharToMultiByte(codePage, 0, wide, -1, narrow, narrowLength, defaultChar, nullptr) > 0) {
    std::fputs(narrow, stream);
  }
  std::free(narrow);
}

// The width at which the console wraps what is written to it and the
// cursor's column; a width of 0 when it does not tell.
void ConsoleColumns(FILE* stream, int& columns, int& cursor) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  columns = 0;
  cursor = 0;
  if (GetConsoleScreenBufferInfo(HandleOf(stream), &info) == 0) return;
  columns = info.dwSize.X;
  cursor = info.dwCursorPosition.X;
}

}  // namespace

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

// The tool hands every line over in UTF-8; WriteHostLine converts it.
const char* PersonsCodeset(StreamKind kind) {
  return kind == StreamKind::kFileOrPipe ? "UTF-8" : nullptr;
}

Language UsersLanguage() {
  return UiLanguageIsJapanese(GetUserDefaultUILanguage()) ? Language::kJapanese
                                                          : Language::kEnglish;
}

bool HostConvertsLines() { return true; }

void WriteHostLine(FILE* stream, StreamKind kind, bool forAPerson, const char* line,
                   size_t length) {
  // A console breaks a line at its last column, inside a word if need be:
  // the line is broken at the words first.
  char* broken = nullptr;
  if (kind == StreamKind::kWindowsConsole) {
    std::fflush(stream);
    int columns = 0;
    int cursor = 0;
    ConsoleColumns(stream, columns, cursor);
    size_t room = length * 3 + 256;
    broken = static_cast<char*>(std::malloc(room));
    if (broken != nullptr && BreakForConsole(line, length, columns, cursor, broken, room) > 0) {
      line = broken;
    }
  }
  int wideLength = MultiByteToWideChar(CP_UTF8, 0, line, -1, nullptr, 0);
  auto* wide =
      wideLength > 0 ? static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * wideLength)) : nullptr;
  if (wide != nullptr) {
    MultiByteToWideChar(CP_UTF8, 0, line, -1, wide, wideLength);
    if (kind == StreamKind::kWindowsConsole) {
      std::fflush(stream);
      DWORD written = 0;
      WriteConsoleW(HandleOf(stream), wide, static_cast<DWORD>(wideLength - 1), &written, nullptr);
    } else {
      WriteNarrow(stream, forAPerson ? PersonsCodePage() : 932, wide);
    }
  }
  std::free(wide);
  std::free(broken);
}
