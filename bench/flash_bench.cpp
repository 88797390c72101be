// Flash write+verify and read of a full 8 KB image through the real TComPort against
// orovorirur-sim with line pacing and datasheet programming times, on the block path and the word
// path, each compared with the floor the line and the chip impose and with avrdude -c avr910 on
// the same kind of simulator. On the word path avrdude runs against a programmer without block
// support, so it sends the same commands: "A" and "R" per word to read; "A", "c", "C" per word
// and "m" per page, then "A" and "R" per word, to write and verify.
//
// Usage: flash_bench [NAME-PART] [--repeat N]

#include "BenchSupport.h"

namespace orovorirur::bench {
namespace {

constexpr double kPageWrite = 0.0045;
constexpr double kChipErase = 0.009;
constexpr double kPagePause = 0.030;  // the 3-tick pause before the word path's last page

std::vector<std::string> SimArgs(bool blocks) {
  std::vector<std::string> args{"--realtime"};
  if (!blocks) args.push_back("--no-block-support");
  return args;
}

Sample RunFlash(bool blocks, bool write, const fs::path& hex) {
  return RunProgram(
      SimArgs(blocks), hex.string(), [](TForm1& form1) { form1.form.OpenFlashFile1.Trigger(); },
      [write](TForm1& form1) {
        (write ? form1.form.WriteFlash1 : form1.form.ReadFlash1).Trigger();
        return form1.LastOutcome().Succeeded();
      });
}

Sample RunAvrdudeFlash(bool blocks, bool write, const fs::path& hex, const fs::path& out) {
  return RunAvrdude(SimArgs(blocks), write ? "-U flash:w:'" + hex.string() + "':i"
                                           : "-U flash:r:'" + out.string() + "':r");
}

}  // namespace
}  // namespace orovorirur::bench

int main(int argc, char** argv) {
  using namespace orovorirur::bench;
  const Options options = ParseOptions(argc, argv);
  ScratchDir dir("orovorirur-flash-bench");
  const fs::path hex = WritePseudoRandomHex(dir.Path() / "full.hex", 8192);
  const fs::path out = dir.Path() / "r.bin";

  std::printf(
      "Full 8 KB flash through TComPort and orovorirur-sim --realtime (115200 8N1, datasheet "
      "times), %d runs each%s\n",
      options.repeat, HaveAvrdude() ? "" : "; avrdude is not installed: no comparison");
  const double write_chip = 128 * kPageWrite + kChipErase;
  const std::vector<Case> cases{
      {"block path: write+verify", SimArgs(true), [&] { return RunFlash(true, true, hex); },
       [&] { return RunAvrdudeFlash(true, true, hex, out); }, write_chip},
      {"block path: read", SimArgs(true), [&] { return RunFlash(true, false, hex); },
       [&] { return RunAvrdudeFlash(true, false, hex, out); }},
      {"word path: write+verify", SimArgs(false), [&] { return RunFlash(false, true, hex); },
       [&] { return RunAvrdudeFlash(false, true, hex, out); }, write_chip + kPageWrite,
       kSettle + kPagePause},
      {"word path: read", SimArgs(false), [&] { return RunFlash(false, false, hex); },
       [&] { return RunAvrdudeFlash(false, false, hex, out); }},
  };
  return RunCases(cases, options) ? 0 : 1;
}
