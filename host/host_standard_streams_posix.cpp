// A program started with a standard stream closed (by a service manager, a
// cron job, `>&-`) would hand that descriptor to the next file it opens, and
// stdout would write the progress lines into the set's programs.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "host_standard_streams.h"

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
