// Runs several commands in turn, one run of each after the other, so that a
// change of load on a shared machine falls on every command alike, and
// prints each command's median wall time. Before each run the outputs of a
// run are removed from the current directory (a fresh run, as users make
// one); the removal is not timed. Standard output and error go to
// /dev/null. The first WARMUP rounds are not counted. Each round runs the
// commands in an order of its own (a fixed sequence of shuffles), so that no
// command always follows another. A run that does not end with status 0 ends
// the bench: a failing run is no time of its case.
//   interleave RUNS WARMUP NAME COMMAND... [-- NAME COMMAND...]...
// prints "NAME MEDIAN_MS" lines, in the order given.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

const char* const kOutputs[] = {"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN", "QDF4GAME.D88"};

struct Command {
  const char* name;
  std::vector<char*> argv;
  std::vector<double> times;
};

// One run, in milliseconds; negative when it could not be started, waited
// for, or did not end with status 0.
double TimeRun(const Command& command, const posix_spawn_file_actions_t& actions) {
  for (const char* output : kOutputs) unlink(output);
  const auto start = std::chrono::steady_clock::now();
  pid_t child;
  if (posix_spawn(&child, command.argv[0], &actions, nullptr, command.argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  if (waited != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return took.count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: interleave RUNS WARMUP NAME COMMAND... [-- NAME COMMAND...]...\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]), warmup = std::atoi(argv[2]);
  if (runs < 1 || warmup < 0) return 2;
  std::vector<Command> commands;
  for (int i = 3; i < argc; ++i) {
    if (commands.empty() || std::strcmp(argv[i], "--") == 0) {
      if (std::strcmp(argv[i], "--") == 0) ++i;
      if (i + 1 >= argc) return 2;
      commands.push_back({argv[i], {}, {}});
      continue;
    }
    commands.back().argv.push_back(argv[i]);
  }
  for (Command& command : commands) {
    if (command.argv.empty()) return 2;
    command.argv.push_back(nullptr);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const size_t count = commands.size();
  std::vector<size_t> order(count);
  for (size_t k = 0; k < count; ++k) order[k] = k;
  uint64_t seed = 0x9E3779B97F4A7C15u;
  for (int round = 0; round < warmup + runs; ++round) {
    for (size_t k = count; k > 1; --k) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      std::swap(order[k - 1], order[static_cast<size_t>(seed >> 33) % k]);
    }
    for (size_t k : order) {
      Command& command = commands[k];
      const double took = TimeRun(command, actions);
      if (took < 0) {
        std::fprintf(stderr, "interleave: %s did not run to status 0\n", command.name);
        return 1;
      }
      if (round >= warmup) command.times.push_back(took);
    }
  }
  for (Command& command : commands) {
    std::sort(command.times.begin(), command.times.end());
    std::printf("%s %.3f\n", command.name, command.times[command.times.size() / 2]);
  }
  return 0;
}
