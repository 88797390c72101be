#include "sim/server/DeviceLink.h"

#include <system_error>

namespace fs = std::filesystem;

namespace orovorirur::sim {

DeviceLink::DeviceLink(fs::path link, const fs::path& target)
    : link_(std::move(link)), target_(target) {
  const fs::file_status status = fs::symlink_status(link_);
  if (fs::is_symlink(status)) {
    fs::remove(link_);
  } else if (fs::exists(status)) {
    throw fs::filesystem_error("not a symbolic link, left alone", link_,
                               std::make_error_code(std::errc::file_exists));
  }
  fs::create_symlink(target_, link_);
}

DeviceLink::~DeviceLink() {
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(link_, error)) &&
      fs::read_symlink(link_, error) == target_) {
    fs::remove(link_, error);
  }
}

}  // namespace orovorirur::sim
