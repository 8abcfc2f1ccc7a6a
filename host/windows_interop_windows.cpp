// UTF-8 to UTF-16, and streams to handles, for the host layer on Windows.
#include "windows_interop.h"

#include <io.h>

const wchar_t* Widen(const char* path, int slot) {
  static wchar_t wide[2][kWidePathRoom];
  int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide[slot], kWidePathRoom);
  return length > 0 ? wide[slot] : nullptr;
}

HANDLE HandleOf(FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }
