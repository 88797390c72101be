#pragma once
// What the simulator benchmarks share: running one command of the program (or avrdude) against a
// fresh orovorirur-sim, the floor the line and the chip impose, and a table of medians over
// repeated, interleaved runs (the machine may be shared: a median of pairs run side by side is
// what stays meaningful when its load drifts).
//
// floor = bytes on the line in both directions x 86.8 us + the chip's programming times.
// ratio = (time - the program's own specified waits) / floor.
// bare  = the program's exchange replayed by a minimal client (one thread: write, poll, read,
//         nothing else) against a fresh simulator: what the pseudo-terminal, the simulator and
//         the machine cost by themselves, the best any program could do there and then.

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CountingTransport.h"
#include "comport/ComPort.h"
#include "eventloop/RealTimeEventLoop.h"
#include "form/TForm1.h"
#include "image/IntelHexWriter.h"

namespace orovorirur::bench {

// The simulator to run: $OROVORIRUR_SIM, else the one built with the benchmarks (to measure
// another build's simulator, an older one say, with the same benchmark).
inline std::string SimProgram() {
  const char* chosen = std::getenv("OROVORIRUR_SIM");
  return chosen && *chosen ? chosen : OROVORIRUR_BUILT_SIM_PROGRAM;
}

}  // namespace orovorirur::bench

#include "sim/SimProcess.h"

namespace orovorirur::bench {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

inline constexpr double kByteTime = 10.0 / 115200.0;  // 8N1: ten bit times
inline constexpr double kSettle = 0.100;              // the 10-tick wait after opening the port

inline double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Silent dialogs: a benchmark run must not ask anything; any message is a failure.
class QuietDialogs final : public Dialogs {
 public:
  void ShowMessage(const std::string& text) override { failure = text; }
  Answer Ask(const std::string& text, Buttons) override {
    failure = text;
    return Answer::kAbort;
  }
  std::optional<ChosenFile> OpenFile(const std::string&, int filterIndex,
                                     const std::string&) override {
    return ChosenFile{file, filterIndex};
  }
  std::optional<ChosenFile> SaveFile(const std::string&, int) override { return {}; }
  void Beep() override {}
  void ShowModal(Window&) override {}
  void ShowError(const std::string& text) override { failure = text; }
  std::string file;
  std::string failure;
};

// One timed run.
struct Sample {
  double seconds = 0;
  double cpu = 0;         // the process's own (both its threads), or avrdude's
  double line_bytes = 0;  // both directions (the program's runs)
  double sim_cpu = 0;     // the simulator's
  bool ok = false;
  std::vector<ExchangeStep> steps;  // the program's exchange, for the bare client
};

// Runs one command of the program in this process against a fresh simulator: `prepare` (not
// timed) loads files, `start` triggers the command and returns whether it succeeded.
inline Sample RunProgram(const std::vector<std::string>& simArgs, const std::string& file,
                         const std::function<void(TForm1&)>& prepare,
                         const std::function<bool(TForm1&)>& start) {
  Sample sample;
  const double sim_cpu_start = CpuSeconds(RUSAGE_CHILDREN);
  {
    sim::testing::SimProcess sim(simArgs);
    RealTimeEventLoop loop;
    QuietDialogs dialogs;
    dialogs.file = file;
    CountingTransport* counter = nullptr;
    TForm1Options options;
    options.port = sim.DevicePath();
    options.fill_port_list = [](std::vector<std::string>&) {};
    options.make_port = [&counter](EventLoop& l) {
      auto com = std::make_unique<TComPort>(l);
      com->ComProp.BaudRate = br115200;
      com->ComProp.ByteSize = bs8;
      auto counting = std::make_unique<CountingTransport>(std::move(com));
      counter = counting.get();
      return counting;
    };
    TForm1 form1(loop, dialogs, options);
    form1.FormCreate();
    prepare(form1);

    const double cpu_start = CpuSeconds(RUSAGE_SELF);
    const auto start_time = std::chrono::steady_clock::now();
    const bool succeeded = start(form1);
    sample.seconds = Seconds(std::chrono::steady_clock::now() - start_time).count();
    sample.cpu = CpuSeconds(RUSAGE_SELF) - cpu_start;
    sample.ok = succeeded && dialogs.failure.empty();
    if (!dialogs.failure.empty()) std::fprintf(stderr, "program: %s\n", dialogs.failure.c_str());
    sample.line_bytes = static_cast<double>(counter->sent + counter->received);
    sample.steps = std::move(counter->steps);
  }  // the simulator is reaped here: its time is now among this process's children's
  sample.sim_cpu = CpuSeconds(RUSAGE_CHILDREN) - sim_cpu_start;
  return sample;
}

// Replays `steps` against a fresh simulator with a minimal single-threaded client.
inline Sample RunBareClient(const std::vector<std::string>& simArgs,
                            const std::vector<ExchangeStep>& steps) {
  sim::testing::SimProcess sim(simArgs);
  Sample sample;
  const int fd = ::open(sim.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return sample;
  termios tio{};
  ::tcgetattr(fd, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(fd, TCSANOW, &tio);
  const double cpu_start = CpuSeconds(RUSAGE_SELF);
  const auto start = std::chrono::steady_clock::now();
  sample.ok = true;
  char buffer[256];
  for (const ExchangeStep& step : steps) {
    if (::write(fd, step.sent.data(), step.sent.size()) != static_cast<ssize_t>(step.sent.size())) {
      sample.ok = false;
      break;
    }
    for (std::size_t got = 0; got < step.received && sample.ok;) {
      pollfd in{fd, POLLIN, 0};
      sample.ok = ::poll(&in, 1, 2000) == 1;
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) got += static_cast<std::size_t>(n);
    }
    if (!sample.ok) break;
  }
  sample.seconds = Seconds(std::chrono::steady_clock::now() - start).count();
  sample.cpu = CpuSeconds(RUSAGE_SELF) - cpu_start;
  ::close(fd);
  return sample;
}

inline bool HaveAvrdude() {
  static const bool have = std::system("command -v avrdude > /dev/null 2>&1") == 0;
  return have;
}

// avrdude -c avr910 with `operations` against a fresh simulator started with `simArgs`.
inline Sample RunAvrdude(const std::vector<std::string>& simArgs, const std::string& operations) {
  sim::testing::SimProcess sim(simArgs);
  const std::string command = "avrdude -q -q -c avr910 -p m8 -b 115200 -P '" + sim.DevicePath() +
                              "' " + operations + " > /dev/null 2>&1";
  Sample sample;
  const double cpu_start = CpuSeconds(RUSAGE_CHILDREN);  // the simulator is not reaped yet
  const auto start = std::chrono::steady_clock::now();
  sample.ok = std::system(command.c_str()) == 0;
  sample.seconds = Seconds(std::chrono::steady_clock::now() - start).count();
  sample.cpu = CpuSeconds(RUSAGE_CHILDREN) - cpu_start;
  return sample;
}

// One row of the table: the program's runs and, where avrdude has the same command sequence
// (or, marked, a comparable one), avrdude's, run in turn.
struct Case {
  std::string name;
  std::vector<std::string> sim_args;  // the simulator the program, and the bare client, talk to
  std::function<Sample()> program;
  std::function<Sample()> avrdude;  // empty: no comparison
  double chip_seconds = 0;          // programming times the chip needs
  double waits = kSettle;           // the program's own specified waits (not line time)
};

struct Options {
  std::string only;  // run the cases whose names contain it
  int repeat = 3;
};

inline Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--repeat" && i + 1 < argc) {
      options.repeat = std::max(1, std::atoi(argv[++i]));
    } else {
      options.only = arg;
    }
  }
  return options;
}

inline void PrintHeader() {
  std::printf("%-26s %7s %7s %5s %6s %7s %6s %7s %6s %5s %5s %5s\n", "case (medians)", "time s",
              "floor s", "waits", "ratio", "bare s", "ratio", "avrdude", "vs avr", "cpu%", "avr%",
              "sim%");
}

// Runs every selected case `repeat` times, the program and avrdude in turn, and prints a row of
// medians for each. False when a run failed.
inline bool RunCases(const std::vector<Case>& cases, const Options& options) {
  PrintHeader();
  bool all_ok = true;
  for (const Case& c : cases) {
    if (c.name.find(options.only) == std::string::npos) continue;
    std::vector<double> times, floors, cpus, sims, bare_times, avr_times, avr_cpus, pair_ratios;
    bool ok = true;
    for (int r = 0; r < options.repeat; ++r) {
      const Sample ours = c.program();
      ok = ok && ours.ok;
      times.push_back(ours.seconds);
      floors.push_back(ours.line_bytes * kByteTime + c.chip_seconds);
      cpus.push_back(100.0 * ours.cpu / ours.seconds);
      sims.push_back(100.0 * ours.sim_cpu / ours.seconds);
      const Sample bare = RunBareClient(c.sim_args, ours.steps);
      ok = ok && bare.ok;
      bare_times.push_back(bare.seconds);
      if (c.avrdude && HaveAvrdude()) {
        const Sample theirs = c.avrdude();
        ok = ok && theirs.ok;
        avr_times.push_back(theirs.seconds);
        avr_cpus.push_back(100.0 * theirs.cpu / theirs.seconds);
        pair_ratios.push_back(ours.seconds / theirs.seconds);
      }
    }
    const double time = Median(times);
    const double floor = Median(floors);
    const double bare = Median(bare_times);
    std::printf("%-26s %7.3f %7.3f %5.3f %6.3f %7.3f %6.3f", c.name.c_str(), time, floor, c.waits,
                (time - c.waits) / floor, bare, bare / floor);
    if (avr_times.empty()) {
      std::printf(" %7s %6s", "-", "-");
    } else {
      std::printf(" %7.3f %6.3f", Median(avr_times), Median(pair_ratios));
    }
    std::printf(" %5.1f", Median(cpus));
    if (avr_cpus.empty()) {
      std::printf(" %5s", "-");
    } else {
      std::printf(" %5.1f", Median(avr_cpus));
    }
    std::printf(" %5.1f%s\n", Median(sims), ok ? "" : "  FAILED");
    std::fflush(stdout);
    all_ok = all_ok && ok;
  }
  return all_ok;
}

// A scratch directory under the temporary directory, removed afterwards.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name)
      : path_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Writes a reproducible pseudo-random image of `size` bytes to `file` as Intel HEX; returns `file`.
inline fs::path WritePseudoRandomHex(const fs::path& file, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  unsigned state = 1;
  for (auto& byte : bytes)
    byte = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 16);
  std::ofstream(file) << IntelHexText(bytes);
  return file;
}

}  // namespace orovorirur::bench
