#include "image/FileBytes.h"

#include "ui/Messages.h"

namespace orovorirur {

std::string CannotOpenText(const std::filesystem::path& path, const std::error_code& error) {
  return msg::kCannotOpenFile + std::string("\"") + path.string() + "\". " + error.message();
}

}  // namespace orovorirur
