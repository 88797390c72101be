// A production bench programs several chips at once, one programmer each: N orovorirur-cli
// processes, each reading the whole flash on the word path (4096 "A"+"R" exchanges) from its own
// orovorirur-sim --realtime --no-block-support, all started together, for N = 1, 2 and 4. Each
// should keep its single-port time. Then the port locks: a second program started on a port that
// one is using is refused at once with the port's reason, and the first one finishes undisturbed.
//
// Usage: scale_bench [--repeat N]

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "support/ChildProgram.h"

namespace orovorirur::bench {
namespace {

using testing::ChildProgram;

constexpr std::size_t kFlashBytes = 8192;
constexpr auto kLimit = std::chrono::minutes(5);  // a run past this is killed and fails

struct CliRun {
  double seconds = 0;
  double cpu = 0;
  int exit = -1;
  std::string err;
};

std::unique_ptr<ChildProgram> StartCli(const std::vector<std::string>& args) {
  return std::make_unique<ChildProgram>(OROVORIRUR_CLI_PROGRAM, args);
}

// Waits for `cli` to end; its time counted from `started`.
CliRun Finish(ChildProgram& cli, std::chrono::steady_clock::time_point started) {
  const testing::ProgramRun run = cli.Finish(kLimit);
  return {Seconds(std::chrono::steady_clock::now() - started).count(), run.cpu_seconds, run.status,
          run.err};
}

// N programs on N simulated programmers, started together; each one's run.
std::vector<CliRun> RunTogether(int n, const fs::path& dir, bool& ok) {
  std::vector<std::unique_ptr<sim::testing::SimProcess>> sims;
  for (int i = 0; i < n; ++i) {
    sims.push_back(std::make_unique<sim::testing::SimProcess>(
        std::vector<std::string>{"--realtime", "--no-block-support"}));
  }
  std::vector<std::unique_ptr<ChildProgram>> clis;
  std::vector<fs::path> outputs;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    outputs.push_back(dir / ("flash-" + std::to_string(n) + "-" + std::to_string(i) + ".bin"));
    fs::remove(outputs.back());
    clis.push_back(
        StartCli({"--port", sims[i]->DevicePath(), "read-flash", "-o", outputs.back().string()}));
  }
  std::vector<CliRun> runs(n);
  std::vector<std::thread> waiters;
  for (int i = 0; i < n; ++i) {
    waiters.emplace_back([&, i] { runs[i] = Finish(*clis[i], started); });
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
  const auto first = StartCli({"--port", sim.DevicePath(), "read-flash", "-o", first_out.string()});
  // "P_ok": in programming mode, the port is the first one's, and its read lasts seconds more.
  const bool holds = first->WaitForOutput("P_ok", std::chrono::seconds(20));
  const auto second_started = std::chrono::steady_clock::now();
  const CliRun second =
      Finish(*StartCli({"--port", sim.DevicePath(), "read-flash", "-o", second_out.string()}),
             second_started);
  const CliRun first_run = Finish(*first, started);
  std::printf("port lock: a second program on the same port ended with exit %d after %.3f s:\n%s",
              second.exit, second.seconds, second.err.c_str());
  std::printf("           the first one ended with exit %d after %.3f s, %ju bytes read\n",
              first_run.exit, first_run.seconds,
              static_cast<std::uintmax_t>(fs::exists(first_out) ? fs::file_size(first_out) : 0));
  return holds && second.exit == 3 && second.err.find("Port not Opened") != std::string::npos &&
         second.err.find("busy") != std::string::npos && !fs::exists(second_out) &&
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
