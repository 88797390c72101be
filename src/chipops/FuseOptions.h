#pragma once
// The low fuse byte is edited through three pick lists (clock source, start-up time, brown-out)
// instead of bit by bit; the high fuse and the lock byte through check boxes.

#include <array>
#include <cstdint>
#include <string>

#include "ui/MainWindowModel.h"

namespace orovorirur {

inline constexpr std::array<const char*, 13> kClockItems{"Ext Clock",
                                                         "IntRCosc,Frequency 1MHz",
                                                         "IntRCosc,Frequency 2MHz",
                                                         "IntRCosc,Frequency 4MHz",
                                                         "IntRCosc,Frequency 8MHz",
                                                         "ExtRCosc,Frequency ~100KHz",
                                                         "ExtRCosc,Frequency ~2MHz",
                                                         "ExtRCosc,Frequency ~8MHz",
                                                         "ExtRCosc,Frequency ~12MHz",
                                                         "Ext LFXTAL",
                                                         "Ext XTAL,LowFrequency",
                                                         "Ext XTAL,MediumFrequency",
                                                         "Ext XTAL,HighFrequency"};
inline constexpr std::array<const char*, 4> kClockStartUpItems{
    "Startup: 6 CK", "Startup: 4ms +6 CK", "Startup: 64ms +6 CK", "Startup: 64ms +6 Ck"};
inline constexpr std::array<const char*, 8> kCrystalStartUpItems{
    "Startup: 4ms + 258 CK",  "Startup: 65ms + 258 CK", "Startup: 1K CK",
    "Startup: 4ms + 1K CK",   "Startup: 65ms + 1K CK",  "Startup: 16K CK",
    "Startup: 4ms + 16K CK ", "Startup: 65ms + 16 CK"};
inline constexpr std::array<const char*, 4> kBrownOutItems{"No Boden", "Boden 1,8 v", "Boden 2,7 v",
                                                           "Boden 4,0 v"};

// Clock items from this index on are the crystal choices, whose CKSEL0 belongs to the start-up
// list.
inline constexpr int kFirstCrystalItem = 10;

// The clock item a low fuse's CKSEL bits (3..0) select.
int ClockItemOfCksel(int cksel);
// What the chip needs on its board to run with the clock item ("an external crystal"); null for
// the internal RC oscillator, which needs nothing.
const char* ExternalClockNeed(int clockItem);

class FuseOptions {
 public:
  explicit FuseOptions(MainWindowModel& form) : form_(form) {}

  // Fills the clock and brown-out lists, selects clock item 1 and fills the start-up list.
  void FillFuseOptionLists();
  void FillStartUpListClock();
  void FillStartUpListCrystal();
  // The user picked a clock item: refill the start-up list for its kind and select item 0.
  void cbCkselChange();

  // The byte the controls stand for.
  std::uint8_t ComposeFuseL() const;
  std::uint8_t ComposeFuseH() const;
  std::uint8_t ComposeLockByte() const;

  // Sets the controls from a byte's bit text ("11100001", most significant bit first).
  void ShowFuseL(const std::string& bits);
  void ShowFuseH(const std::string& bits);
  void ShowLockBits(const std::string& bits);

 private:
  MainWindowModel& form_;
};

// A byte as eight digits 0/1, most significant first.
std::string BitString(std::uint8_t value);

}  // namespace orovorirur
