// A whole 24C16 written and verified, and read, through the real TComPort against orovorirur-sim
// with line pacing and the 24Cxx's 5 ms write cycle: Write All and Read All with the chip chosen
// in the window, as a user runs them. avrdude has no such commands: no comparison.
//
// The waits: the program waits 10 ticks (100 ms) after each port opening; a write with its
// verify opens the port four times, a read once.
//
// Usage: serial_eeprom_bench [NAME-PART] [--repeat N]

#include "BenchSupport.h"

namespace orovorirur::bench {
namespace {

constexpr double kWriteCycle = 0.005;  // per 24Cxx byte
constexpr int k24C16 = 5;              // in cbChip
constexpr int kBytes = 2048;

Sample RunWholeChip(const fs::path& hex, bool write) {
  return RunProgram(
      {"--realtime", "--24c", "16"}, hex.string(),
      [](TForm1& form1) {
        form1.form.cbChip.UserSelect(k24C16);
        form1.form.OpenFlashFile1.Trigger();
      },
      [write](TForm1& form1) {
        (write ? form1.form.WriteAll1 : form1.form.ReadAll1).Trigger();
        return form1.LastOutcome().Succeeded();
      });
}

}  // namespace
}  // namespace orovorirur::bench

int main(int argc, char** argv) {
  using namespace orovorirur::bench;
  const Options options = ParseOptions(argc, argv);
  const ScratchDir dir("orovorirur-24c-bench");
  const fs::path hex = WritePseudoRandomHex(dir.Path() / "full.hex", kBytes);

  std::printf(
      "Whole 24C16 (2048 bytes) through TComPort and orovorirur-sim --realtime (115200 8N1, 5 ms "
      "write cycle), %d runs each\n",
      options.repeat);
  const std::vector<std::string> sim{"--realtime", "--24c", "16"};
  const std::vector<Case> cases{
      {"24C16 write+verify",
       sim,
       [&] { return RunWholeChip(hex, true); },
       {},
       kBytes * kWriteCycle,
       4 * kSettle},
      {"24C16 read", sim, [&] { return RunWholeChip(hex, false); }, {}, 0, kSettle},
  };
  return RunCases(cases, options) ? 0 : 1;
}
