#include "chipops/FuseOptions.h"

namespace orovorirur {

namespace {

std::uint8_t ValueOfBits(const std::string& bits) {
  unsigned value = 0;
  for (char c : bits) value = (value << 1) | (c == '1' ? 1u : 0u);
  return static_cast<std::uint8_t>(value);
}

// Checked means programmed, i.e. the bit reads 0.
void ShowBit(CheckBox& box, std::uint8_t value, int bit) {
  box.SetChecked(((value >> bit) & 1) == 0);
}
std::uint8_t BitOf(const CheckBox& box, int bit) {
  return static_cast<std::uint8_t>(box.Checked() ? 0 : (1u << bit));
}

}  // namespace

int ClockItemOfCksel(int cksel) {
  if (cksel == 11) return 10;
  if (cksel == 12 || cksel == 13) return 11;
  if (cksel >= 14) return 12;
  return cksel;
}

const char* ExternalClockNeed(int clockItem) {
  // "Ext Clock", the four internal RC choices, the external RC choices, "Ext LFXTAL" and the
  // crystal choices.
  constexpr int kFirstInternal = 1, kLastInternal = 4, kLastExternalRc = 8, kLowFrequency = 9;
  if (clockItem >= kFirstInternal && clockItem <= kLastInternal) return nullptr;
  return clockItem == 0                 ? "an external clock"
         : clockItem <= kLastExternalRc ? "an external RC network"
         : clockItem == kLowFrequency   ? "an external low-frequency crystal"
                                        : "an external crystal";
}

std::string BitString(std::uint8_t value) {
  std::string bits(8, '0');
  for (int i = 0; i < 8; ++i) bits[7 - i] = ((value >> i) & 1) ? '1' : '0';
  return bits;
}

void FuseOptions::FillFuseOptionLists() {
  for (const char* item : kClockItems) form_.cbCksel.AddItem(item);
  for (const char* item : kBrownOutItems) form_.cbBoden.AddItem(item);
  form_.cbCksel.SetItemIndex(1);
  FillStartUpListClock();
}

void FuseOptions::FillStartUpListClock() {
  form_.cbStartUp.Clear();
  for (const char* item : kClockStartUpItems) form_.cbStartUp.AddItem(item);
}

void FuseOptions::FillStartUpListCrystal() {
  form_.cbStartUp.Clear();
  for (const char* item : kCrystalStartUpItems) form_.cbStartUp.AddItem(item);
}

void FuseOptions::cbCkselChange() {
  if (form_.cbCksel.ItemIndex() < kFirstCrystalItem) {
    FillStartUpListClock();
  } else {
    FillStartUpListCrystal();
  }
  form_.cbStartUp.SetItemIndex(0);
}

std::uint8_t FuseOptions::ComposeFuseL() const {
  const int clock = form_.cbCksel.ItemIndex();
  const int start_up = form_.cbStartUp.ItemIndex();
  const int brown_out = form_.cbBoden.ItemIndex();
  unsigned cksel = clock <= 10 ? static_cast<unsigned>(clock) : (clock == 11 ? 12u : 14u);
  if (start_up > 3) cksel |= 1;
  unsigned value = cksel & 0x0F;
  value |= (static_cast<unsigned>(start_up) & 3) << 4;
  if ((brown_out & 2) == 0) value |= 0x40;  // BODEN unprogrammed
  if ((brown_out & 1) == 0) value |= 0x80;  // BODLEVEL unprogrammed
  return static_cast<std::uint8_t>(value);
}

std::uint8_t FuseOptions::ComposeFuseH() const {
  return BitOf(form_.Rstdis, 7) | BitOf(form_.Wdton, 6) | BitOf(form_.Spien, 5) |
         BitOf(form_.Ckopt, 4) | BitOf(form_.Eesave, 3) | BitOf(form_.Bootsz1, 2) |
         BitOf(form_.Bootsz0, 1) | BitOf(form_.Bootrst, 0);
}

std::uint8_t FuseOptions::ComposeLockByte() const {
  return 0xC0 | BitOf(form_.BLB12, 5) | BitOf(form_.BLB11, 4) | BitOf(form_.BLB02, 3) |
         BitOf(form_.BLB01, 2) | BitOf(form_.LB2, 1) | BitOf(form_.LB1, 0);
}

void FuseOptions::ShowFuseL(const std::string& bits) {
  const std::uint8_t value = ValueOfBits(bits);
  const int cksel = value & 0x0F;
  const int sut = (value >> 4) & 3;
  const int cksel0 = value & 1;
  const int bod = (value >> 6) & 3;
  if (cksel >= kFirstCrystalItem) {
    FillStartUpListCrystal();
    form_.cbStartUp.SetItemIndex(4 * cksel0 + sut);
  } else {
    FillStartUpListClock();
    form_.cbStartUp.SetItemIndex(sut);
  }
  // Item bit 0 is NOT BODLEVEL (bit 7), item bit 1 is NOT BODEN (bit 6).
  const int boden_item = ((bod & 2) ? 0 : 1) | ((bod & 1) ? 0 : 2);
  form_.cbBoden.SetItemIndex(boden_item);
  form_.cbCksel.SetItemIndex(ClockItemOfCksel(cksel));
}

void FuseOptions::ShowFuseH(const std::string& bits) {
  const std::uint8_t value = ValueOfBits(bits);
  ShowBit(form_.Rstdis, value, 7);
  ShowBit(form_.Wdton, value, 6);
  ShowBit(form_.Spien, value, 5);
  ShowBit(form_.Ckopt, value, 4);
  ShowBit(form_.Eesave, value, 3);
  ShowBit(form_.Bootsz1, value, 2);
  ShowBit(form_.Bootsz0, value, 1);
  ShowBit(form_.Bootrst, value, 0);
}

void FuseOptions::ShowLockBits(const std::string& bits) {
  const std::uint8_t value = ValueOfBits(bits);
  ShowBit(form_.BLB12, value, 5);
  ShowBit(form_.BLB11, value, 4);
  ShowBit(form_.BLB02, value, 3);
  ShowBit(form_.BLB01, value, 2);
  ShowBit(form_.LB2, value, 1);
  ShowBit(form_.LB1, value, 0);
}

}  // namespace orovorirur
