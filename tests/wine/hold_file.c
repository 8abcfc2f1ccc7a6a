/* Holds a file open as an emulator holds the disk in its drive: opened with
   CreateFileW sharing nothing, so that no other program may read, write,
   rename or replace it. Prints "holding" once it has the file and keeps it
   until its standard input ends. Status 1 when the file cannot be opened.
   Plain C: it is a probe for the Wine tests, not a part of the tool.
     hold_file.exe FILE */
#include <stdio.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fputs("usage: hold_file FILE\n", stderr);
    return 2;
  }
  HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "hold_file: cannot open the file (error %lu)\n", GetLastError());
    return 1;
  }
  puts("holding");
  fflush(stdout);
  /* Blocks until the other end of standard input is closed. */
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  char bytes[64];
  DWORD got = 0;
  while (ReadFile(input, bytes, sizeof bytes, &got, NULL) && got > 0) {
  }
  CloseHandle(file);
  return 0;
}
