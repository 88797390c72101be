#include "chipops/ConfigDescription.h"

#include "image/HexText.h"

namespace orovorirur {

namespace {

std::string Hex(std::uint8_t value) {
  return "0x" + HexByte(value);
}

}  // namespace

std::string ConfigurationBytesText(const FuseOptions& options) {
  return "low fuse " + Hex(options.ComposeFuseL()) + ", high fuse " + Hex(options.ComposeFuseH()) +
         ", lock " + Hex(options.ComposeLockByte());
}

std::string CheckedCaptions(const std::vector<const CheckBox*>& boxes) {
  std::string text;
  for (const CheckBox* box : boxes) {
    if (!box->Checked()) continue;
    if (!text.empty()) text += ", ";
    text += box->Caption();
  }
  return text;
}

std::vector<const CheckBox*> HighFuseBoxes(const MainWindowModel& form) {
  return {&form.Rstdis, &form.Wdton,   &form.Spien,   &form.Ckopt,
          &form.Eesave, &form.Bootsz1, &form.Bootsz0, &form.Bootrst};
}

std::vector<const CheckBox*> LockBoxes(const MainWindowModel& form) {
  return {&form.BLB12, &form.BLB11, &form.BLB02, &form.BLB01, &form.LB2, &form.LB1};
}

std::vector<std::string> ConfigurationMeaning(const MainWindowModel& form,
                                              const FuseOptions& options) {
  const auto checked = [](const std::string& captions, const char* none) {
    return captions.empty() ? std::string(none) : captions + " checked";
  };
  return {
      "low fuse " + Hex(options.ComposeFuseL()) + ": " + form.cbCksel.Text() + ", " +
          form.cbStartUp.Text() + ", " + form.cbBoden.Text(),
      "high fuse " + Hex(options.ComposeFuseH()) + ": " +
          checked(CheckedCaptions(HighFuseBoxes(form)), "no fuse bit checked"),
      "lock " + Hex(options.ComposeLockByte()) + ": " +
          checked(CheckedCaptions(LockBoxes(form)), "no lock bit checked"),
  };
}

}  // namespace orovorirur
