// A program started with a standard stream closed (by a service manager, a
// cron job, `>&-`) would hand that descriptor to the next file it opens, and
// stdout would write the progress lines into the set's programs.
#include "standard_streams.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

#ifdef _WIN32

bool GuardStandardStreams() {
  // The C runtime marks descriptors 0 to 2 as taken when it starts, with or
  // without a standard handle behind them, so no file can take their numbers;
  // writes to a missing handle fail quietly. Nothing is to be guarded, and
  // Windows has no SIGXFSZ.
  return true;
}

#else

bool GuardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the closed one.
    int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null < 0) return false;
    if (null != fd) {
      bool moved = dup2(null, fd) == fd;
      close(null);
      if (!moved) return false;
    }
  }
  // The tool's own writes then fail instead of ending the run: past a
  // file-size limit, or into a pipe whose reader has gone (`| head -1`),
  // where the run would stop between writing an output and naming it.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}

#endif
