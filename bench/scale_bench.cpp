// A production bench programs several chips at once, one programmer each: N orovorirur-cli
// processes, each reading the whole flash on the word path (4096 "A"+"R" exchanges) from its own
// orovorirur-sim --realtime --no-block-support, all started together, for N = 1, 2 and 4. Each
// should keep its single-port time. Then the port locks: a second program started on a port that
// one is using is refused at once with the port's reason, and the first one finishes undisturbed.
//
// Usage: scale_bench [--repeat N]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "support/Spawn.h"

namespace orovorirur::bench {
namespace {

constexpr std::size_t kFlashBytes = 8192;

struct CliRun {
  double seconds = 0;
  double cpu = 0;
  int exit = -1;
};

// Starts orovorirur-cli with `args`, stdout to /dev/null and stderr to `errors`.
pid_t StartCli(const std::vector<std::string>& args, const fs::path& errors) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const pid_t pid = orovorirur::testing::SpawnProgram(OROVORIRUR_CLI_PROGRAM, args, actions);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

CliRun WaitCli(pid_t pid, std::chrono::steady_clock::time_point started) {
  CliRun run;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) == pid) {
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  run.seconds = Seconds(std::chrono::steady_clock::now() - started).count();
  run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return run;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// N programs on N simulated programmers, started together; each one's run.
std::vector<CliRun> RunTogether(int n, const fs::path& dir, bool& ok) {
  std::vector<std::unique_ptr<sim::testing::SimProcess>> sims;
  for (int i = 0; i < n; ++i) {
    sims.push_back(std::make_unique<sim::testing::SimProcess>(
        std::vector<std::string>{"--realtime", "--no-block-support"}));
  }
  std::vector<pid_t> pids;
  std::vector<fs::path> outputs;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    outputs.push_back(dir / ("flash-" + std::to_string(n) + "-" + std::to_string(i) + ".bin"));
    fs::remove(outputs.back());
    pids.push_back(
        StartCli({"--port", sims[i]->DevicePath(), "read-flash", "-o", outputs.back().string()},
                 dir / ("errors-" + std::to_string(i) + ".txt")));
  }
  std::vector<CliRun> runs(n);
  std::vector<std::thread> waiters;
  for (int i = 0; i < n; ++i) {
    waiters.emplace_back([&, i] { runs[i] = WaitCli(pids[i], started); });
  }
  for (auto& waiter : waiters) waiter.join();
  for (int i = 0; i < n; ++i) {
    ok = ok && runs[i].exit == 0 && fs::file_size(outputs[i]) == kFlashBytes;
  }
  return runs;
}

// One program reads while a second one asks for the same port.
bool ShowPortLock(const fs::path& dir) {
  sim::testing::SimProcess sim({"--realtime", "--no-block-support"});
  const fs::path first_out = dir / "lock-first.bin";
  const fs::path second_out = dir / "lock-second.bin";
  fs::remove(first_out);
  fs::remove(second_out);
  const auto started = std::chrono::steady_clock::now();
  const pid_t first = StartCli({"--port", sim.DevicePath(), "read-flash", "-o", first_out.string()},
                               dir / "lock-first.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // well into its read
  const auto second_started = std::chrono::steady_clock::now();
  const CliRun second =
      WaitCli(StartCli({"--port", sim.DevicePath(), "read-flash", "-o", second_out.string()},
                       dir / "lock-second.txt"),
              second_started);
  const CliRun first_run = WaitCli(first, started);
  const std::string refusal = FileText(dir / "lock-second.txt");
  std::printf("port lock: a second program on the same port ended with exit %d after %.3f s:\n%s",
              second.exit, second.seconds, refusal.c_str());
  std::printf("           the first one ended with exit %d after %.3f s, %ju bytes read\n",
              first_run.exit, first_run.seconds,
              static_cast<std::uintmax_t>(fs::exists(first_out) ? fs::file_size(first_out) : 0));
  return second.exit == 3 && refusal.find("Port not Opened") != std::string::npos &&
         refusal.find("busy") != std::string::npos && !fs::exists(second_out) &&
         first_run.exit == 0 && fs::file_size(first_out) == kFlashBytes;
}

}  // namespace
}  // namespace orovorirur::bench

int main(int argc, char** argv) {
  using namespace orovorirur::bench;
  const Options options = ParseOptions(argc, argv);
  ScratchDir dir("orovorirur-scale-bench");
  std::printf(
      "N orovorirur-cli read-flash (word path) on N orovorirur-sim --realtime "
      "--no-block-support at once, %d runs each\n",
      options.repeat);
  std::printf("%-3s %12s %12s %10s %8s\n", "N", "median s", "slowest s", "vs N=1", "cpu %");
  bool ok = true;
  double single = 0;
  for (const int n : {1, 2, 4}) {
    std::vector<double> times, slowest, cpus;
    for (int r = 0; r < options.repeat; ++r) {
      const auto runs = RunTogether(n, dir.Path(), ok);
      double worst = 0;
      for (const CliRun& run : runs) {
        times.push_back(run.seconds);
        cpus.push_back(100.0 * run.cpu / run.seconds);
        worst = std::max(worst, run.seconds);
      }
      slowest.push_back(worst);
    }
    if (n == 1) single = Median(times);
    std::printf("%-3d %12.3f %12.3f %10.3f %8.1f\n", n, Median(times), Median(slowest),
                Median(slowest) / single, Median(cpus));
    std::fflush(stdout);
  }
  const bool locked = ShowPortLock(dir.Path());
  if (!ok) std::printf("FAILED: a read did not complete\n");
  if (!locked) std::printf("FAILED: the port lock did not keep the programs apart\n");
  return ok && locked ? 0 : 1;
}
