#pragma once
// What the chip operations work with: the link and connection to the programmer, the form's
// controls, the modal services and the memory images. The main window object owns all of it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/CH_Hex.h"
#include "protocol/Connection.h"
#include "protocol/Transactions.h"
#include "ui/Dialogs.h"
#include "ui/MainWindowModel.h"
#include "ui/Outcome.h"

namespace orovorirur {

struct ChipContext {
  CommandLink& link;
  Connection& connection;
  MainWindowModel& form;
  Dialogs& dialogs;
  TCH_Hex& FlashImage;
  TCH_Hex& EepromImage;
  // The bytes of the last flash read, in memory order, beside its listing.
  std::vector<std::uint8_t>& FlashReadBytes;

  // Why the last transfer routine returned false, noted where it failed; the handler that called
  // it turns this into its outcome.
  Outcome failure{};

  // Notes a failure and returns false, so a routine can `return Fail(...)`.
  bool Fail(OutcomeKind kind, std::optional<std::uint32_t> address = std::nullopt,
            std::string detail = {}) {
    failure = Outcome::Failure(kind, std::move(detail), address);
    return false;
  }
  // A transaction at `address` failed: the programmer's fault, unless a stop was asked for.
  bool FailTransaction(std::optional<std::uint32_t> address) {
    return Fail(link.StopRequested() ? OutcomeKind::kInterrupted : OutcomeKind::kProgrammer,
                address);
  }
  // Leaves programming mode after a transfer that went well; false (and noted) when the
  // programmer does not acknowledge it.
  bool LeaveProgrammingMode() {
    if (connection.LeaveProgrammingMode()) return true;
    return Fail(OutcomeKind::kProgrammer, std::nullopt, kLeaveNotAcknowledged);
  }
  static constexpr const char* kLeaveNotAcknowledged =
      "the programmer did not acknowledge leaving programming mode";
  // Checked before each transaction of a long transfer: true (and noted) when a stop was asked.
  bool StopAt(std::uint32_t address) {
    if (!link.StopRequested()) return false;
    Fail(OutcomeKind::kInterrupted, address);
    return true;
  }
};

inline constexpr int kFlashWords = 4096;
inline constexpr int kLastFlashWord = kFlashWords - 1;
inline constexpr int kFlashBytes = 2 * kFlashWords;
// The flash as outcome details name it ("data at 0x2000..0x2007 lies past the 8 KB flash").
inline constexpr const char* kFlashMemory = "the 8 KB flash";
inline constexpr int kFlashPageWords = 32;

}  // namespace orovorirur
