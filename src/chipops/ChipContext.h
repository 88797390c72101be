#pragma once
// What the chip operations work with: the link and connection to the programmer, the form's
// controls, the modal services and the memory images. The main window object owns all of it.

#include <cstdint>
#include <vector>

#include "image/CH_Hex.h"
#include "protocol/Connection.h"
#include "protocol/Transactions.h"
#include "ui/Dialogs.h"
#include "ui/MainWindowModel.h"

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
};

inline constexpr int kFlashWords = 4096;
inline constexpr int kLastFlashWord = kFlashWords - 1;
inline constexpr int kFlashBytes = 2 * kFlashWords;
inline constexpr int kFlashPageWords = 32;

}  // namespace orovorirur
