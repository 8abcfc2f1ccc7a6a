// The interrupt handlers on POSIX systems. The handler only calls what a
// signal handler may (unlink, sigaction, raise), and reads paths that were
// written while the signals were blocked, so it never sees one half-written.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "host_interrupt.h"
#include "host_replaced_file.h"
#include "host_temporary_files.h"

namespace {

constexpr int kInterrupts[] = {SIGINT, SIGHUP, SIGTERM};

// Four staged programs and the new disk, with room to spare.
constexpr int kSlots = 8;
char paths[kSlots][kTemporaryPathRoom];
volatile sig_atomic_t used[kSlots];

int holdDepth = 0;
sigset_t maskBeforeHold;

extern "C" void RemoveAndEnd(int signalNumber) {
  for (int i = 0; i < kSlots; ++i) {
    if (used[i] != 0) unlink(paths[i]);
  }
  // Ended by the signal itself, so that the shell and the parent see why.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signalNumber, &standard, nullptr);
  raise(signalNumber);
}

}  // namespace

void RemoveTemporaryFilesOnInterrupt() {
  for (int signalNumber : kInterrupts) {
    struct sigaction earlier {};
    if (sigaction(signalNumber, nullptr, &earlier) != 0 || earlier.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction handler {};
    handler.sa_handler = RemoveAndEnd;
    sigemptyset(&handler.sa_mask);
    for (int other : kInterrupts) sigaddset(&handler.sa_mask, other);
    sigaction(signalNumber, &handler, nullptr);
  }
}

void HoldInterrupts() {
  if (holdDepth++ > 0) return;
  sigset_t interrupts;
  sigemptyset(&interrupts);
  for (int signalNumber : kInterrupts) sigaddset(&interrupts, signalNumber);
  sigprocmask(SIG_BLOCK, &interrupts, &maskBeforeHold);
}

void ReleaseInterrupts() {
  if (holdDepth == 0 || --holdDepth > 0) return;
  sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

void NoteTemporaryFile(const char* path) {
  for (int i = 0; i < kSlots; ++i) {
    if (used[i] != 0) continue;
    std::snprintf(paths[i], sizeof paths[i], "%s", path);
    used[i] = 1;
    return;
  }
}

void ForgetTemporaryFile(const char* path) {
  for (int i = 0; i < kSlots; ++i) {
    if (used[i] != 0 && std::strcmp(paths[i], path) == 0) used[i] = 0;
  }
}

void ForgetTemporaryFilesInChild() {
  for (int i = 0; i < kSlots; ++i) used[i] = 0;
}
