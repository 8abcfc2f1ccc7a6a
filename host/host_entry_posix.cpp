// The entry point on POSIX systems, and in the browser's runtime: the
// arguments are handed on as the bytes they are.
#include "host_entry.h"

int main(int argc, char** argv) { return ToolMain(argc, argv); }
