#pragma once
// Writing the low fuse, high fuse and lock byte the controls stand for, each acknowledged and
// read back, and the "Write Configuration Bits" command around them.

#include <string>
#include <vector>

#include "chipops/ChipContext.h"
#include "chipops/ConfigRead.h"
#include "chipops/FuseOptions.h"

namespace orovorirur {

class ConfigWriter {
 public:
  ConfigWriter(ChipContext& context, FuseOptions& options, ConfigReader& reader)
      : c_(context), options_(options), reader_(reader) {}

  // Waits for the exact reply 0x00 0x0D to a write just sent.
  bool WaitWriteAck();
  // Both expect programming mode and report by message boxes. A missing acknowledgement leaves
  // programming mode and closes the port. True when every byte was acknowledged and read back
  // unchanged; otherwise the failure is noted in the context (a difference is a mismatch).
  bool WriteFuses();
  bool WriteLockBits();

  // "Write Configuration Bits": both writes, always in this order. The questions below come
  // first; a No to any of them writes nothing.
  Outcome WriteConfigurationBits1Click();

  // What the user is asked before the controls are written, each a Yes/No question whose
  // default is No: whether to write controls that were not read from the chip (naming the three
  // bytes), and whether to choose a clock the chip cannot run without something on the board.
  // Empty when the write needs no confirmation.
  std::vector<std::string> QuestionsBeforeWrite() const;

 private:
  // Sends the write instruction `op` with `value` and waits for its acknowledgement.
  bool SendWrite(std::uint8_t op, std::uint8_t value);
  // Notes that the programmer did not acknowledge the write of `what`.
  bool FailAck(const char* what);
  // Notes a read-back: a silent one is the programmer's fault, a different byte a mismatch. For
  // the lock byte (`clearedOnlyByErase`) a bit that stays programmed is explained.
  void NoteReadBack(const char* what, std::uint8_t written, std::uint8_t read, bool answered,
                    bool& ok, bool clearedOnlyByErase = false);

  ChipContext& c_;
  FuseOptions& options_;
  ConfigReader& reader_;
};

}  // namespace orovorirur
