// 24C16 write+verify and read through the real TComPort against orovorirur-sim with line pacing
// and the 24Cxx's 5 ms write cycle, compared with the floor the line and the chip impose.
//
// floor = bytes on the line in both directions x 86.8 us + 5 ms per byte written. The commands
// also wait 10 ticks (100 ms) after each port opening, as the program always has: a write with
// its verify opens the port four times, a read once; "without settle" leaves those waits out.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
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
constexpr double kWriteCycle = 0.005;          // per 24Cxx byte
constexpr double kSettle = 0.100;              // the 10-tick wait after opening the port
constexpr int k24C16 = 5;                      // in cbChip
constexpr int kBytes = 2048;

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
  int settles = 0;
  double cpu = 0;
  bool ok = false;
};

void Print(const Result& r) {
  std::printf(
      "%-22s %7.3f s  floor %7.3f s  ratio %5.3f (without settle %5.3f)  cpu %6.3f s (%4.1f%%)%s\n",
      r.name.c_str(), r.seconds, r.floor, r.seconds / r.floor,
      (r.seconds - r.settles * kSettle) / r.floor, r.cpu, 100.0 * r.cpu / r.seconds,
      r.ok ? "" : "  FAILED");
}

Result Run(const std::string& name, const fs::path& hex, bool write) {
  sim::testing::SimProcess sim({"--realtime", "--24c", "16"});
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
  form1.form.cbChip.UserSelect(k24C16);
  form1.form.OpenFlashFile1.Trigger();

  const double cpu_start = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  (write ? form1.form.WriteAll1 : form1.form.ReadAll1).Trigger();
  Result result;
  result.name = name;
  result.seconds = Seconds(std::chrono::steady_clock::now() - start).count();
  result.cpu = CpuSeconds() - cpu_start;
  result.ok = dialogs.failure.empty() && form1.LastOutcome().Succeeded();
  if (!result.ok) std::fprintf(stderr, "%s: %s\n", name.c_str(), dialogs.failure.c_str());
  const double line = static_cast<double>(counter->sent + counter->received) * kByteTime;
  result.floor = line + (write ? kBytes * kWriteCycle : 0.0);
  result.settles = write ? 4 : 1;
  return result;
}

}  // namespace
}  // namespace orovorirur::bench

int main(int argc, char** argv) {
  // An argument picks the cases whose names contain it (for profiling one of them).
  const std::string only = argc > 1 ? argv[1] : "";
  using namespace orovorirur::bench;
  const fs::path dir =
      fs::temp_directory_path() / ("orovorirur-24c-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<std::uint8_t> image(kBytes);
  unsigned state = 1;
  for (auto& byte : image)
    byte = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 16);
  const fs::path hex = dir / "full.hex";
  std::ofstream(hex) << orovorirur::IntelHexText(image);

  std::printf(
      "Whole 24C16 (2048 bytes) through TComPort and orovorirur-sim --realtime (115200 8N1, "
      "5 ms write cycle)\n");
  bool all_ok = true;
  for (const auto& [name, write] :
       {std::pair{"24C16: write+verify", true}, std::pair{"24C16: read", false}}) {
    if (std::string(name).find(only) == std::string::npos) continue;
    const Result result = Run(name, hex, write);
    Print(result);
    all_ok = all_ok && result.ok;
  }
  fs::remove_all(dir);
  return all_ok ? 0 : 1;
}
