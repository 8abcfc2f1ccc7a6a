// Windows gives each page at its first write; there is nothing to ask.
#include "host_memory.h"

void PrepareToFillWhole(void*, size_t) {}
