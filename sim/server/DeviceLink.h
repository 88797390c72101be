#pragma once
// A symbolic link to the served device under a stable name (e.g. /tmp/ttyISP), removed again
// when the server ends.

#include <filesystem>

namespace orovorirur::sim {

class DeviceLink {
 public:
  // Replaces a stale link at `link`; refuses (std::filesystem::filesystem_error) to replace
  // anything that is not a link.
  DeviceLink(std::filesystem::path link, const std::filesystem::path& target);
  // Removes the link if it still points at the device.
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

 private:
  std::filesystem::path link_;
  std::filesystem::path target_;
};

}  // namespace orovorirur::sim
