// The trap of the targets that check more than the sanitizers can see: the
// broken invariant is named on standard error first, so that the finding's
// log (and fuzz/run's report of it) says which one broke.
#ifndef FUZZ_INVARIANT_H
#define FUZZ_INVARIANT_H

#include <cstdio>

inline void Require(bool holds, const char* target, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s: %s\n", target, what);
  std::fflush(stderr);
  __builtin_trap();
}

#endif
