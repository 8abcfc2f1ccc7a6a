// Feeds files, or every file in directories, through a fuzz target's entry
// point without libFuzzer, so that CTest replays the seeds and every past
// finding in any build, the sanitizer build included.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "d88_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool Replay(const std::filesystem::path& path) {
  const std::optional<fixture::Bytes> bytes = fixture::ReadFile(path.string());
  if (!bytes) return false;
  LLVMFuzzerTestOneInput(bytes->data(), bytes->size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path arg = argv[i];
    if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
      }
    } else {
      inputs.push_back(arg);
    }
  }
  // Counted before the target may silence the standard streams.
  std::fprintf(stderr, "replaying %zu inputs\n", inputs.size());
  std::fflush(stderr);
  if (inputs.empty()) return 1;
  if (LLVMFuzzerInitialize != nullptr && LLVMFuzzerInitialize(&argc, &argv) != 0) return 1;
  for (const auto& input : inputs) {
    if (!Replay(input)) return 1;
  }
  return 0;
}
