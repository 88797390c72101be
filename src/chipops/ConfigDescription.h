#pragma once
// The three configuration bytes the fuse and lock controls stand for, in words a user can check
// before they are written.

#include <string>
#include <vector>

#include "chipops/FuseOptions.h"
#include "ui/MainWindowModel.h"

namespace orovorirur {

// "low fuse 0xC1, high fuse 0xD9, lock 0xFF".
std::string ConfigurationBytesText(const FuseOptions& options);

// One line a byte, with what it means in the window's own terms:
//   "low fuse 0xC1: IntRCosc,Frequency 1MHz, Startup: 6 CK, No Boden"
//   "high fuse 0xD9: SPIEN, BOOTSZ1, BOOTSZ0 checked"
//   "lock 0xFF: no lock bit checked"
std::vector<std::string> ConfigurationMeaning(const MainWindowModel& form,
                                              const FuseOptions& options);

// The captions of the checked boxes, most significant bit first, joined by ", "; empty when none.
std::string CheckedCaptions(const std::vector<const CheckBox*>& boxes);

// The fuse and lock boxes, most significant bit first.
std::vector<const CheckBox*> HighFuseBoxes(const MainWindowModel& form);
std::vector<const CheckBox*> LockBoxes(const MainWindowModel& form);

}  // namespace orovorirur
