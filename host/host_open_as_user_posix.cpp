// The open of a file as another user, asked of a child process that takes
// that user's effective IDs. Only the system's own answer counts the
// directories on the way (a 0644 file in root's 0700 home is still root's
// alone), ACLs, a mount's options and every other rule it has; a check of the
// file's mode bits would miss them. The run itself never changes who it is
// (setfsuid is Linux's alone). The child keeps root as its real and saved
// user, so that the user cannot signal or stop it, and holds none of the
// run's descriptors, so that no /proc/self/fd/N link can lead it to a file
// the run opened.
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <csignal>

#include "host_interrupt.h"
#include "host_open_as_user.h"
#include "host_temporary_files.h"

namespace {

// The group of a user the system has no entry for: that of no one.
constexpr gid_t kNoGroup = 65534;

// Every descriptor from first up closed.
void CloseFrom(int first) {
#if (defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))) || \
    defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
  closefrom(first);
#else
  long most = sysconf(_SC_OPEN_MAX);
  if (most < 0 || most > 65536) most = 65536;
  for (long fd = first; fd < most; ++fd) close(static_cast<int>(fd));
#endif
}

// Standard input, output and error on /dev/null, and nothing else open.
bool HoldNothingOfTheRun() {
  int nothing = open("/dev/null", O_RDWR);
  if (nothing < 0) return false;
  bool held = true;
  for (int stream = 0; stream < 3; ++stream) {
    if (nothing != stream && dup2(nothing, stream) != stream) held = false;
  }
  CloseFrom(3);
  return held;
}

// In the child: takes user's IDs and opens path; the exit status is the
// answer.
[[noreturn]] void OpenAs(uid_t user, gid_t group, const char* name, const char* path,
                         const struct stat& opened) {
  ForgetTemporaryFilesInChild();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  bool same = false;
  // The groups first: once the user is changed, they can no longer be.
  bool became = HoldNothingOfTheRun() &&
                (name != nullptr ? initgroups(name, group) : setgroups(0, nullptr)) == 0 &&
                setegid(group) == 0 && seteuid(user) == 0 && geteuid() == user;
  if (became) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    struct stat status;
    same = fd >= 0 && fstat(fd, &status) == 0 && status.st_dev == opened.st_dev &&
           status.st_ino == opened.st_ino;
  }
  // _exit: nothing of the run's buffered output is written twice.
  _exit(same ? 0 : 1);
}

}  // namespace

bool UserCouldOpen(uid_t user, const char* path, const struct stat& opened) {
  // Looked up before the fork, so that the child only changes who it is.
  static char entryText[16384];
  struct passwd entry;
  struct passwd* found = nullptr;
  const bool known =
      getpwuid_r(user, &entry, entryText, sizeof entryText, &found) == 0 && found != nullptr;
  const gid_t group = known ? found->pw_gid : kNoGroup;
  const char* name = known ? found->pw_name : nullptr;
  // No interrupt may reach the child before it has forgotten the run's
  // temporary files, which it must not remove.
  HoldInterrupts();
  const pid_t child = fork();
  if (child == 0) OpenAs(user, group, name, path, opened);
  ReleaseInterrupts();
  if (child < 0) return false;
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
