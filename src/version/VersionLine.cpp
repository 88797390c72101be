#include "version/Version.h"

#include "ui/MainWindowModel.h"

namespace orovorirur {

std::string VersionLine(std::string_view program) {
  return std::string(program) + " (" + kApplicationTitle + ") " + Version();
}

}  // namespace orovorirur
