// Runs several commands in turn, one run of each after the other, so that a
// change of load on a shared machine falls on every command alike, and
// prints each command's median wall time. Before each run the outputs of a
// run are removed from the current directory (a fresh run, as users make
// one); the removal is not timed. Standard output and error go to
// /dev/null. The first WARMUP rounds are not counted.
//   interleave RUNS WARMUP NAME COMMAND... [-- NAME COMMAND...]...
// prints "NAME MEDIAN_MS" lines, in the order given.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

const char* const kOutputs[] = {"GAME1", "GAME1.BIN", "GAME2", "GAME2.BIN", "QDF4GAME.D88"};

struct Command {
  const char* name;
  std::vector<char*> argv;
  std::vector<double> times;
};

// One run, in milliseconds; negative when it could not be started.
double TimeRun(const Command& command, const posix_spawn_file_actions_t& actions) {
  for (const char* output : kOutputs) unlink(output);
  const auto start = std::chrono::steady_clock::now();
  pid_t child;
  if (posix_spawn(&child, command.argv[0], &actions, nullptr, command.argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: interleave RUNS WARMUP NAME COMMAND... [-- NAME COMMAND...]...\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]), warmup = std::atoi(argv[2]);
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
  for (int round = 0; round < warmup + runs; ++round) {
    // The order turns by one each round: no command always follows another.
    for (size_t k = 0; k < count; ++k) {
      Command& command = commands[(k + static_cast<size_t>(round)) % count];
      const double took = TimeRun(command, actions);
      if (took < 0) {
        std::fprintf(stderr, "interleave: cannot run %s\n", command.argv[0]);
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
