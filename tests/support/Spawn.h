#pragma once
// Starts a program of ours as a child process.

#include <spawn.h>
#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace orovorirur::testing {

// Runs `program` with `args` and the given file actions; the child's pid. Throws when it cannot
// be started.
inline pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                          const posix_spawn_file_actions_t& actions) {
  std::vector<std::string> argv_strings{program};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : argv_strings) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  return pid;
}

}  // namespace orovorirur::testing
