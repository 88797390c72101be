#include "comport/posix/DevicePorts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace orovorirur {

namespace {

namespace fs = std::filesystem;

// "ttyUSB10" after "ttyUSB9".
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) &&
        std::isdigit(static_cast<unsigned char>(b[j]))) {
      std::size_t i_end = i, j_end = j;
      while (i_end < a.size() && std::isdigit(static_cast<unsigned char>(a[i_end]))) ++i_end;
      while (j_end < b.size() && std::isdigit(static_cast<unsigned char>(b[j_end]))) ++j_end;
      const auto na = std::stoull(a.substr(i, i_end - i));
      const auto nb = std::stoull(b.substr(j, j_end - j));
      if (na != nb) return na < nb;
      i = i_end;
      j = j_end;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

// The 8250 driver registers ttyS0..31 whether or not a UART answers; its "type" is 0 then.
bool HasRealUart(const fs::path& root, const std::string& device) {
  std::ifstream type(root / "sys/class/tty" / device / "type");
  int value = 0;
  return type >> value && value != 0;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), NaturalLess);
  return names;
}

}  // namespace

bool IsUsbSerialName(const std::string& name) {
  return IsUsbDevicePath(name);
}

void FillPortList(std::vector<std::string>& list) {
  FillPortList(list, "/");
}

void FillPortList(std::vector<std::string>& list, const fs::path& root) {
  std::error_code error;
  fs::directory_iterator dev(root / "dev", error);
  if (error) return;

  std::vector<std::string> usb, acm, uart, by_id;
  for (const auto& entry : dev) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("ttyUSB", 0) == 0) {
      usb.push_back("/dev/" + name);
    } else if (name.rfind("ttyACM", 0) == 0) {
      acm.push_back("/dev/" + name);
    } else if (name.rfind("ttyS", 0) == 0 && HasRealUart(root, name)) {
      uart.push_back("/dev/" + name);
    }
  }
  for (fs::directory_iterator it(root / "dev/serial/by-id", error), end; !error && it != end;
       it.increment(error)) {
    by_id.push_back("/dev/serial/by-id/" + it->path().filename().string());
  }
  for (auto* group : {&by_id, &usb, &acm, &uart}) {
    for (auto& name : Sorted(std::move(*group))) list.push_back(std::move(name));
  }
}

}  // namespace orovorirur
