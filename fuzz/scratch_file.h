// Where the fuzz targets put the file their input becomes: a directory of
// their own, in memory where the machine offers it.
#ifndef FUZZ_SCRATCH_FILE_H
#define FUZZ_SCRATCH_FILE_H

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Made on first use and removed, with what the targets wrote into it, when
// the process exits. The name is never destroyed, so that the exit handler
// can still read it.
inline const std::string& ScratchDirectory() {
  static const std::string& directory = *new std::string([] {
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/qdf4game-fuzz-XXXXXX"
                                                        : "/tmp/qdf4game-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::string();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDirectory(), ignored);
    });
    return pattern;
  }());
  return directory;
}

inline bool EnterScratchDirectory() {
  return !ScratchDirectory().empty() && chdir(ScratchDirectory().c_str()) == 0;
}

// Writes the bytes to a file of that name in the scratch directory and
// returns its path, or null when it cannot be written.
inline const char* WriteScratchFile(const char* name, const uint8_t* data, size_t size) {
  static std::string path;
  if (ScratchDirectory().empty()) return nullptr;
  path = ScratchDirectory() + "/" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return nullptr;
  bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written ? path.c_str() : nullptr;
}

#endif
