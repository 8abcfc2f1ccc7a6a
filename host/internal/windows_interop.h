// What every Windows form of the host layer needs: UTF-8 paths in UTF-16 for
// the wide interfaces, and the handle behind a C stream. Only the host
// layer's Windows sources include it.
#ifndef HOST_WINDOWS_INTEROP_H
#define HOST_WINDOWS_INTEROP_H

#include <windows.h>

#include <cstdio>

// Room for the longest path Windows accepts.
constexpr int kWidePathRoom = 32768;

// path (UTF-8) in UTF-16, or null when it is no UTF-8 (the tool's names
// always are: they come from the wide command line or are its own). One buffer a slot
// serves every call: the run has one thread, and each path is used before
// the next one of its slot is made; a rename needs two at once.
const wchar_t* Widen(const char* path, int slot = 0);

HANDLE HandleOf(FILE* stream);

#endif
