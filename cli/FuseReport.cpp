#include "cli/FuseReport.h"

#include "image/HexText.h"

namespace orovorirur::cli {

namespace {

// Captions of the checked boxes, most significant bit first; "none" when no box is checked.
std::string Checked(const std::vector<const CheckBox*>& boxes) {
  std::string text;
  for (const CheckBox* box : boxes) {
    if (!box->Checked()) continue;
    if (!text.empty()) text += ", ";
    text += box->Caption();
  }
  return text.empty() ? "none" : text;
}

}  // namespace

std::vector<std::string> DescribeConfiguration(const MainWindowModel& form,
                                               const FuseOptions& options) {
  const auto hex = [](std::uint8_t value) { return "0x" + HexByte(value); };
  return {
      "low fuse\t" + hex(options.ComposeFuseL()),
      "high fuse\t" + hex(options.ComposeFuseH()),
      "lock\t" + hex(options.ComposeLockByte()),
      "clock\t" + form.cbCksel.Text(),
      "start-up\t" + form.cbStartUp.Text(),
      "brown-out\t" + form.cbBoden.Text(),
      "fuse bits checked\t" + Checked({&form.Rstdis, &form.Wdton, &form.Spien, &form.Ckopt,
                                       &form.Eesave, &form.Bootsz1, &form.Bootsz0, &form.Bootrst}),
      "lock bits checked\t" +
          Checked({&form.BLB12, &form.BLB11, &form.BLB02, &form.BLB01, &form.LB2, &form.LB1}),
  };
}

}  // namespace orovorirur::cli
