// EEPROM read, byte-path write+verify and block-path write+verify of all 512 bytes through the
// real TComPort against orovorirur-sim with line pacing and datasheet programming times, each
// compared with the floor the line and the chip impose and with avrdude -c avr910. For the read
// and the byte path avrdude runs against a programmer without block support, so it sends the same
// commands ("A" and "d" per byte to read; "A" and "D" per byte, then "A" and "d", to write and
// verify). The block path writes in blocks and then reads every byte back ("A" and "d", after a
// second handshake on the open port); avrdude writes and verifies in its own blocks. Both paths
// open the port once, so each waits the one settle; the floor counts the bytes the run put on
// the line, the read-back's included.
//
// Usage: eeprom_bench [NAME-PART] [--repeat N]

#include "BenchSupport.h"

namespace orovorirur::bench {
namespace {

constexpr double kEepromByteWrite = 0.009;
constexpr int kEepromBytes = 512;

enum class Operation { kRead, kWriteBytes, kWriteBlocks };

Sample RunEeprom(Operation operation, const fs::path& eep) {
  return RunProgram(
      {"--realtime"}, eep.string(), [](TForm1& form1) { form1.form.OpenEepromFile1.Trigger(); },
      [operation](TForm1& form1) {
        switch (operation) {
          case Operation::kRead:
            form1.form.ReadEeprom1.Trigger();
            break;
          case Operation::kWriteBytes:  // "Write Data (Eeprom)": always the byte path, then a
                                        // verify
            form1.form.WriteEeprom1.Trigger();
            break;
          case Operation::kWriteBlocks:  // BitBtn1 with a programmer that has blocks: the blocks,
                                         // then a byte-wise read-back
            form1.form.BitBtn1.Trigger();
            break;
        }
        return form1.LastOutcome().Succeeded();
      });
}

}  // namespace
}  // namespace orovorirur::bench

int main(int argc, char** argv) {
  using namespace orovorirur::bench;
  const Options options = ParseOptions(argc, argv);
  ScratchDir dir("orovorirur-eeprom-bench");
  const fs::path eep = WritePseudoRandomHex(dir.Path() / "full.eep", kEepromBytes);
  const std::string read = "-U eeprom:r:'" + (dir.Path() / "r.bin").string() + "':r";
  const std::string write = "-U eeprom:w:'" + eep.string() + "':i";
  const std::vector<std::string> words{"--realtime", "--no-block-support"};

  std::printf(
      "All 512 EEPROM bytes through TComPort and orovorirur-sim --realtime (115200 8N1, 9 ms per "
      "byte programmed), %d runs each%s\n",
      options.repeat, HaveAvrdude() ? "" : "; avrdude is not installed: no comparison");
  const double programmed = kEepromBytes * kEepromByteWrite;
  const std::vector<Case> cases{
      {"read",
       {"--realtime"},
       [&] { return RunEeprom(Operation::kRead, eep); },
       [&] { return RunAvrdude(words, read); }},
      {"byte path: write+verify",
       {"--realtime"},
       [&] { return RunEeprom(Operation::kWriteBytes, eep); },
       [&] { return RunAvrdude(words, write); },
       programmed},
      {"block path: write+verify",
       {"--realtime"},
       [&] { return RunEeprom(Operation::kWriteBlocks, eep); },
       [&] { return RunAvrdude({"--realtime"}, write); },
       programmed},
  };
  return RunCases(cases, options) ? 0 : 1;
}
