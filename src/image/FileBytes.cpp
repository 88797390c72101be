#include "image/FileBytes.h"

#include "image/Utf8Path.h"
#include "ui/Messages.h"

namespace orovorirur {

std::string CannotOpenText(const std::filesystem::path& path, const std::error_code& error) {
  return msg::kCannotOpenFile + std::string("\"") + Utf8FromPath(path) + "\". " + error.message();
}

}  // namespace orovorirur
