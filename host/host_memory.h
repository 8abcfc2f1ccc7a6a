// Memory that the run is about to fill whole, such as the new disk laid out
// in memory. A page that a program first touches costs a fault of its own;
// asked for at once, the system gives all the pages of an area in one call.
#ifndef HOST_HOST_MEMORY_H
#define HOST_HOST_MEMORY_H

#include <cstddef>

// Asks for the pages of [area, area + size) before they are written, where
// the system takes such a request; a hint only: where it is refused, or the
// system has none, each page comes at its first write as before, and the
// bytes are the same either way.
void PrepareToFillWhole(void* area, size_t size);

#endif
