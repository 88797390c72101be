#include "comport/OpenFailure.h"

#include <grp.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "comport/PortNames.h"

namespace orovorirur {

namespace {

std::string GroupOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  if (const group* owner = ::getgrgid(info.st_gid)) return owner->gr_name;
  return std::to_string(info.st_gid);
}

}  // namespace

std::string DescribeOpenFailure(const std::string& portName, int error) {
  const std::string path = DevicePathForPortName(portName);
  std::string text = path + ": " + std::system_category().message(error);
  if (error == EACCES || error == EPERM) {
    const std::string group = GroupOf(path);
    if (!group.empty() && group != "root") {
      text += " (the device belongs to group " + group + "; join it with: sudo usermod -aG " +
              group + " $USER, then log out and in again)";
    } else {
      text += " (you have no permission to use this device)";
    }
  } else if (error == EBUSY) {
    text += " (another program holds the port; close it and try again)";
  } else if (error == ENOENT) {
    text += " (no such device; is the programmer plugged in?)";
  }
  return text;
}

}  // namespace orovorirur
