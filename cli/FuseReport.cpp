#include "cli/FuseReport.h"

#include "chipops/ConfigDescription.h"
#include "image/HexText.h"

namespace orovorirur::cli {

namespace {

// Captions of the checked boxes, most significant bit first; "none" when no box is checked.
std::string Checked(const std::vector<const CheckBox*>& boxes) {
  const std::string captions = CheckedCaptions(boxes);
  return captions.empty() ? "none" : captions;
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
      "fuse bits checked\t" + Checked(HighFuseBoxes(form)),
      "lock bits checked\t" + Checked(LockBoxes(form)),
  };
}

}  // namespace orovorirur::cli
