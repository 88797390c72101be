// Flash write+verify and read of a full 8 KB image through the real TComPort against
// orovorirur-sim with line pacing and datasheet programming times, on the block path and the word
// path, compared with the floor the line and the chip impose, and with avrdude when installed.
//
// floor = bytes on the line in both directions x 86.8 us + the chip's programming times.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CountingTransport.h"
#include "comport/ComPort.h"
#include "eventloop/RealTimeEventLoop.h"
#include "form/TForm1.h"
#include "image/IntelHexWriter.h"
#include "sim/SimProcess.h"

namespace orovorirur::bench {
namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

constexpr double kByteTime = 10.0 / 115200.0;  // 8N1: ten bit times
constexpr double kPageWrite = 0.0045;
constexpr double kChipErase = 0.009;
constexpr double kSettle = 0.100;  // the 10-tick wait after opening the port

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Silent dialogs: a benchmark run must not ask anything; any message is a failure.
class QuietDialogs final : public Dialogs {
 public:
  void ShowMessage(const std::string& text) override { failure = text; }
  Answer Ask(const std::string& text, Buttons) override {
    failure = text;
    return Answer::kAbort;
  }
  std::optional<ChosenFile> OpenFile(const std::string&, int filterIndex) override {
    return ChosenFile{file, filterIndex};
  }
  std::optional<std::string> SaveFile(const std::string&, int) override { return {}; }
  void Beep() override {}
  void ShowModal(Window&) override {}
  void ShowError(const std::string& text) override { failure = text; }
  std::string file;
  std::string failure;
};

struct Result {
  std::string name;
  double seconds = 0;
  double floor = 0;
  double cpu = 0;
  bool ok = false;
};

void Print(const Result& r) {
  std::printf(
      "%-34s %7.3f s  floor %7.3f s  ratio %5.3f (without settle %5.3f)  cpu %6.3f s (%4.1f%%)%s\n",
      r.name.c_str(), r.seconds, r.floor, r.seconds / r.floor, (r.seconds - kSettle) / r.floor,
      r.cpu, 100.0 * r.cpu / r.seconds, r.ok ? "" : "  FAILED");
}

// Runs one command of the program against a fresh simulator; `pageWrites` and `erase` give the
// chip's share of the floor.
Result RunProgram(const std::string& name, bool blocks, const fs::path& hex, bool write) {
  std::vector<std::string> args{"--realtime"};
  if (!blocks) args.push_back("--no-block-support");
  sim::testing::SimProcess sim(args);
  RealTimeEventLoop loop;
  QuietDialogs dialogs;
  dialogs.file = hex.string();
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
  form1.form.OpenFlashFile1.Trigger();

  const double cpu_start = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  if (write) {
    form1.form.WriteFlash1.Trigger();
  } else {
    form1.form.ReadFlash1.Trigger();
  }
  Result result;
  result.name = name;
  result.seconds = Seconds(std::chrono::steady_clock::now() - start).count();
  result.cpu = CpuSeconds() - cpu_start;
  result.ok = dialogs.failure.empty();
  if (!result.ok) std::fprintf(stderr, "%s: %s\n", name.c_str(), dialogs.failure.c_str());
  const double line = static_cast<double>(counter->sent + counter->received) * kByteTime;
  const int pages = write ? (blocks ? 128 : 129) : 0;
  result.floor = line + pages * kPageWrite + (write ? kChipErase : 0.0);
  return result;
}

Result RunAvrdude(const std::string& name, const fs::path& hex, const fs::path& out, bool write) {
  sim::testing::SimProcess sim({"--realtime"});
  const std::string operation =
      write ? "-U flash:w:'" + hex.string() + "':i" : "-U flash:r:'" + out.string() + "':r";
  const std::string command = "avrdude -q -q -c avr910 -p m8 -b 115200 -P '" + sim.DevicePath() +
                              "' " + operation + " > /dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  Result result;
  result.name = name;
  result.ok = std::system(command.c_str()) == 0;
  result.seconds = Seconds(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace
}  // namespace orovorirur::bench

int main(int argc, char** argv) {
  // An argument picks the cases whose names contain it (for profiling one of them).
  const std::string only = argc > 1 ? argv[1] : "";
  using namespace orovorirur::bench;
  const fs::path dir =
      fs::temp_directory_path() / ("orovorirur-flash-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<std::uint8_t> image(8192);
  unsigned state = 1;
  for (auto& byte : image)
    byte = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 16);
  const fs::path hex = dir / "full.hex";
  std::ofstream(hex) << orovorirur::IntelHexText(image);

  std::printf(
      "Full 8 KB flash through TComPort and orovorirur-sim --realtime (115200 8N1, datasheet "
      "times)\n");
  bool all_ok = true;
  struct Case {
    const char* name;
    bool blocks, write;
  };
  for (const Case& c :
       {Case{"block path: write+verify", true, true}, Case{"block path: read", true, false},
        Case{"word path: write+verify", false, true}, Case{"word path: read", false, false}}) {
    if (std::string(c.name).find(only) == std::string::npos) continue;
    const Result result = RunProgram(c.name, c.blocks, hex, c.write);
    Print(result);
    all_ok = all_ok && result.ok;
  }
  if (!only.empty()) {
  } else if (std::system("command -v avrdude > /dev/null 2>&1") == 0) {
    for (const auto& result :
         {RunAvrdude("avrdude -c avr910: write+verify", hex, dir / "r.bin", true),
          RunAvrdude("avrdude -c avr910: read", hex, dir / "r.bin", false)}) {
      std::printf("%-34s %7.3f s%s\n", result.name.c_str(), result.seconds,
                  result.ok ? "" : "  FAILED");
    }
  } else {
    std::printf("avrdude is not installed: no comparison\n");
  }
  fs::remove_all(dir);
  return all_ok ? 0 : 1;
}
