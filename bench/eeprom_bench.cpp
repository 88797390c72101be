// EEPROM read, byte-path write+verify and block-path write of all 512 bytes through the real
// TComPort against orovorirur-sim with line pacing and datasheet programming times, each compared
// with the floor the line and the chip impose and, in the same run, with avrdude -c avr910 on the
// same simulator when it is installed.
//
// floor = bytes on the line in both directions x 86.8 us + 9 ms per EEPROM byte programmed.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
constexpr double kEepromByteWrite = 0.009;
constexpr double kSettle = 0.100;  // the 10-tick wait after opening the port
constexpr int kEepromBytes = 512;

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
      "%-40s %7.3f s  floor %7.3f s  ratio %5.3f (without settle %5.3f)  cpu %6.3f s (%4.1f%%)%s\n",
      r.name.c_str(), r.seconds, r.floor, r.seconds / r.floor, (r.seconds - kSettle) / r.floor,
      r.cpu, 100.0 * r.cpu / r.seconds, r.ok ? "" : "  FAILED");
}

enum class Operation { kRead, kWriteBytes, kWriteBlocks };

// Runs one command of the program against a fresh simulator.
Result RunProgram(const std::string& name, Operation operation, const fs::path& eep) {
  sim::testing::SimProcess sim({"--realtime"});
  RealTimeEventLoop loop;
  QuietDialogs dialogs;
  dialogs.file = eep.string();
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
  form1.form.OpenEepromFile1.Trigger();

  const double cpu_start = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  switch (operation) {
    case Operation::kRead:
      form1.form.ReadEeprom1.Trigger();
      break;
    case Operation::kWriteBytes:  // "Write Data (Eeprom)": always the byte path, then a verify
      form1.form.WriteEeprom1.Trigger();
      break;
    case Operation::kWriteBlocks:  // BitBtn1 with a programmer that has blocks
      form1.form.BitBtn1.Trigger();
      break;
  }
  Result result;
  result.name = name;
  result.seconds = Seconds(std::chrono::steady_clock::now() - start).count();
  result.cpu = CpuSeconds() - cpu_start;
  result.ok = dialogs.failure.empty() && form1.LastOutcome().Succeeded();
  if (!dialogs.failure.empty())
    std::fprintf(stderr, "%s: %s\n", name.c_str(), dialogs.failure.c_str());
  const double line = static_cast<double>(counter->sent + counter->received) * kByteTime;
  const int programmed = operation == Operation::kRead ? 0 : kEepromBytes;
  result.floor = line + programmed * kEepromByteWrite;
  return result;
}

Result RunAvrdude(const std::string& name, const std::string& operations) {
  sim::testing::SimProcess sim({"--realtime"});
  const std::string command = "avrdude -q -q -c avr910 -p m8 -b 115200 -P '" + sim.DevicePath() +
                              "' " + operations + " > /dev/null 2>&1";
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
      fs::temp_directory_path() / ("orovorirur-eeprom-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<std::uint8_t> image(kEepromBytes);
  unsigned state = 1;
  for (auto& byte : image)
    byte = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 16);
  const fs::path eep = dir / "full.eep";
  std::ofstream(eep) << orovorirur::IntelHexText(image);

  std::printf(
      "All 512 EEPROM bytes through TComPort and orovorirur-sim --realtime (115200 8N1, 9 ms per "
      "byte programmed)\n");
  bool all_ok = true;
  struct Case {
    const char* name;
    Operation operation;
  };
  for (const Case& c :
       {Case{"read", Operation::kRead}, Case{"byte path: write+verify", Operation::kWriteBytes},
        Case{"block path: write", Operation::kWriteBlocks}}) {
    if (std::string(c.name).find(only) == std::string::npos) continue;
    const Result result = RunProgram(c.name, c.operation, eep);
    Print(result);
    all_ok = all_ok && result.ok;
  }
  if (!only.empty()) {
  } else if (std::system("command -v avrdude > /dev/null 2>&1") == 0) {
    const std::string read = "-U eeprom:r:'" + (dir / "r.bin").string() + "':r";
    const std::string write = "-U eeprom:w:'" + eep.string() + "':i";
    for (const auto& result : {RunAvrdude("avrdude -c avr910: read", read),
                               RunAvrdude("avrdude -c avr910: write+verify", write),
                               RunAvrdude("avrdude -c avr910: write (-V)", "-V " + write)}) {
      std::printf("%-40s %7.3f s%s\n", result.name.c_str(), result.seconds,
                  result.ok ? "" : "  FAILED");
    }
  } else {
    std::printf("avrdude is not installed: no comparison\n");
  }
  fs::remove_all(dir);
  return all_ok ? 0 : 1;
}
