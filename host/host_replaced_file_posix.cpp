// The steps of replacing a file whole on POSIX systems: what may stand at
// an output's name, the temporary file beside it with the earlier file's
// mode and owner, the rename and the removal, each noted for the interrupt
// handler while interrupts are held.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host_file_posix.h"
#include "host_file_shared.h"
#include "host_interrupt.h"
#include "host_page.h"
#include "host_replace_steps.h"
#include "host_sticky_directory.h"
#include "host_temporary_files.h"

namespace {

// A second hard link would carry the bytes to another name: an earlier file
// of another output's name, or a file outside the directory.
bool IsRegularWithOneLink(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_nlink == 1;
}

}  // namespace

FILE* CreateHostFile(const char* path, bool forUpdate, int& errorNumber) {
  // Truncated only once it is known to be a file of its own.
  errno = EINVAL;
  FILE* stream = OpenChecked(path, (forUpdate ? O_RDWR : O_WRONLY) | O_CREAT | O_NOFOLLOW,
                             forUpdate ? "w+b" : "wb", IsRegularWithOneLink);
  if (stream != nullptr && ftruncate(fileno(stream), 0) != 0) {
    errorNumber = errno;
    std::fclose(stream);
    return nullptr;
  }
  if (stream == nullptr) errorNumber = errno;
  return stream;
}

namespace {

// The kinds of answer of one look at what stands at an output's name.
enum class Look { kReplaceable, kRefused, kChanged };

// One look: lstat, the checks, and for a regular file of one link the
// system's answer whether it may be written, and a second lstat; kChanged
// when the file is no longer the one looked at, as when another run renames
// its file there in between.
Look LookAtOutput(const char* path, EarlierHostFile& earlier, int& errorNumber) {
  struct stat named;
  if (lstat(path, &named) != 0) {
    errorNumber = errno;
    return errno == ENOENT ? Look::kReplaceable : Look::kRefused;
  }
  if (!IsRegularWithOneLink(named)) {
    errorNumber = S_ISREG(named.st_mode) ? EMLINK : EINVAL;
    return Look::kRefused;
  }
  uid_t user = geteuid();
  struct stat holder;
  bool holderKnown = DirectoryOwner(path, holder);
  bool onlyInPlace = holderKnown && OnlyInPlace(named, holder, user);
  if (holderKnown && RefusedInStickyDirectory(named, holder, user)) {
    errorNumber = EACCES;
    return Look::kRefused;
  }
  // Whether this user may write it is asked of the name, not tried by an
  // open: an open would reach whatever comes to stand at the name in the
  // meantime, and opening a device does something by itself (a tape
  // rewinds). The kernel's own answer counts ACLs and read-only mounts. It
  // is given for the real user, who is the one that writes: the tool is
  // never installed set-user-ID. (faccessat with AT_EACCESS would need
  // faccessat2, which some container filters refuse outright.)
  if (access(path, W_OK) != 0) {
    errorNumber = errno;
    // Gone since the look: the name is free again.
    return errno == ENOENT ? Look::kChanged : Look::kRefused;
  }
  // The answer was for what stood at the name then (access follows a
  // link): it holds for the file looked at only if that file is still there.
  struct stat status;
  if (lstat(path, &status) != 0) {
    errorNumber = errno;
    return errno == ENOENT ? Look::kChanged : Look::kRefused;
  }
  if (status.st_dev != named.st_dev || status.st_ino != named.st_ino || !S_ISREG(status.st_mode)) {
    errorNumber = EINVAL;
    return Look::kChanged;
  }
  // The same file, given another link in between.
  if (!IsRegularWithOneLink(status)) {
    errorNumber = EMLINK;
    return Look::kRefused;
  }
  earlier.present = true;
  // Whoever may write the directory may have put the file there first, with
  // the mode and owner of their choice: the new file takes them over only
  // from a file of this user's, root's or the directory owner's (as with
  // sudo in a user's directory), else the planter would read, or write,
  // what the run wrote (a private loader, a private set's programs).
  bool trusted = status.st_uid == user || status.st_uid == 0 ||
                 (holderKnown && status.st_uid == holder.st_uid);
  if (trusted) {
    // Only the permission bits: a set-user-ID bit must not pass on.
    earlier.permissions = static_cast<int>(status.st_mode & 0777);
    earlier.owner = static_cast<int64_t>(status.st_uid);
    earlier.group = static_cast<int64_t>(status.st_gid);
  }
  earlier.onlyInPlace = onlyInPlace;
  return Look::kReplaceable;
}

// Looks again, a few times, when the name changes under a look.
constexpr int kLooks = 64;

}  // namespace

bool CanReplaceHostFile(const char* path, EarlierHostFile& earlier, int& errorNumber) {
  for (int look = 0; look < kLooks; ++look) {
    earlier = EarlierHostFile{};
    switch (LookAtOutput(path, earlier, errorNumber)) {
      case Look::kReplaceable:
        return true;
      case Look::kRefused:
        return false;
      case Look::kChanged:
        break;
    }
  }
  return false;
}

namespace {

// The mode that open(..., 0666) gives a new file: what the umask leaves.
// The umask can only be read by setting it, so it is put straight back; the
// run has one thread, and asks once. The browser's runtime applies no umask
// to a new file (its umask is a stub that answers 0777), so there it is
// 0666, as the page's files have always been.
mode_t NewFileMode() {
  if (RunsInAPage()) return 0666;
  static bool asked = false;
  static mode_t mode = 0;
  if (!asked) {
    asked = true;
    mode_t mask = umask(077);
    umask(mask);
    mode = 0666 & ~mask;
  }
  return mode;
}

// Gives the new file the earlier file's owner and group where this process
// may (a run as root in a user's directory must not take the user's files),
// otherwise at least the group, and then its permission bits (after the
// change of owner, which clears some; the umask may also have taken bits
// that the earlier file had). Without an earlier file to follow, it gets the
// mode of any new file, as the umask leaves it: mkostemp makes it 0600.
// False where the system refuses either (a CIFS share, a FUSE view): the
// file then stays as it was made, and the rename still replaces the earlier
// file whole.
bool KeepOwnerAndMode(int fd, const EarlierHostFile& earlier) {
  const auto group = static_cast<gid_t>(earlier.group);
  bool ownerKept = earlier.owner < 0 || fchown(fd, static_cast<uid_t>(earlier.owner), group) == 0 ||
                   fchown(fd, static_cast<uid_t>(-1), group) == 0;
  mode_t mode = earlier.permissions >= 0 ? static_cast<mode_t>(earlier.permissions) : NewFileMode();
  return ownerKept && fchmod(fd, mode) == 0;
}

}  // namespace

FILE* CreateTemporaryHostFile(const char* path, const EarlierHostFile& earlier,
                              char (&temporaryPath)[kTemporaryPathRoom], int& errorNumber) {
  if (!TemporaryTemplateFor(path, temporaryPath)) {
    errorNumber = ENAMETOOLONG;
    return nullptr;
  }
  // No interrupt between the file's making and the note that removes it.
  // mkostemp picks the letters, creates the file exclusively (never opening
  // what already stands at a name, a link included) and tries again while
  // the names it picks are taken.
  HoldInterrupts();
  int fd = mkostemp(temporaryPath, O_CLOEXEC);
  if (fd >= 0) NoteTemporaryFile(temporaryPath);
  ReleaseInterrupts();
  if (fd < 0) {
    errorNumber = errno;
    return nullptr;
  }
  KeepOwnerAndMode(fd, earlier);
  FILE* stream = fdopen(fd, "w+b");
  if (stream == nullptr) {
    errorNumber = errno;
    close(fd);
    RemoveHostFile(temporaryPath);
  }
  return stream;
}

bool CanCreateBesideHostFile(const char* path, int& errorNumber) {
  char name[kTemporaryPathRoom];
  if (!TemporaryTemplateFor(path, name)) {
    errorNumber = ENAMETOOLONG;
    return false;
  }
  // Write to add the name, search to reach it: what mkostemp's create needs.
  // The answer is for the real user, as LookAtOutput's is.
  char directory[kTemporaryPathRoom];
  DirectoryOf(path, directory);
  if (access(directory, W_OK | X_OK) != 0) {
    errorNumber = errno;
    return false;
  }
  return true;
}

bool ReplaceHostFile(const char* from, const char* to, int& errorNumber) {
  HoldInterrupts();
  bool replaced = std::rename(from, to) == 0;
  if (replaced) {
    ForgetTemporaryFile(from);
  } else {
    errorNumber = errno;
  }
  ReleaseInterrupts();
  return replaced;
}

bool RemoveHostFile(const char* path) {
  HoldInterrupts();
  bool removed = unlink(path) == 0;
  ForgetTemporaryFile(path);
  ReleaseInterrupts();
  return removed;
}

void CloseHostFileEmpty(FILE* stream) {
  // Nothing more can be done for a file that cannot even be emptied.
  if (std::fflush(stream) != 0 || ftruncate(fileno(stream), 0) != 0) std::clearerr(stream);
  std::fclose(stream);
}
