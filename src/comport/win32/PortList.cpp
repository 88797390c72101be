#include "comport/PortList.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <winspool.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "os/win32/WinText.h"

namespace orovorirur {

namespace {

// The ports the system has, as the serial drivers registered them: "COM5" -> "\Device\VCP0".
std::map<std::string, std::string> SerialDeviceMap() {
  std::map<std::string, std::string> ports;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return ports;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t device[256];
    DWORD device_size = static_cast<DWORD>(std::size(device));
    wchar_t name[64];
    DWORD name_bytes = sizeof name - sizeof(wchar_t);
    DWORD type = 0;
    const LONG result = ::RegEnumValueW(key, index, device, &device_size, nullptr, &type,
                                        reinterpret_cast<BYTE*>(name), &name_bytes);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS || type != REG_SZ) continue;
    name[name_bytes / sizeof(wchar_t)] = L'\0';
    ports[win32::Narrow(name)] = win32::Narrow(device);
  }
  ::RegCloseKey(key);
  return ports;
}

// The number of "COMn", or 0 for any other name.
unsigned ComNumber(const std::string& name) {
  unsigned number = 0;
  if (name.size() <= 3 || name.compare(0, 3, "COM") != 0) return 0;
  const char* last = name.data() + name.size();
  auto [end, error] = std::from_chars(name.data() + 3, last, number);
  return error == std::errc() && end == last ? number : 0;
}

// The print spooler's port enumeration works (level 1, names only): asked for its size, it
// answers that it needs a buffer, and a second call with one succeeds.
bool PortEnumerationWorks() {
  DWORD needed = 0, returned = 0;
  if (::EnumPortsW(nullptr, 1, nullptr, 0, &needed, &returned)) return false;
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
  std::vector<BYTE> ports(needed);
  return ::EnumPortsW(nullptr, 1, ports.data(), needed, &needed, &returned) != 0;
}

}  // namespace

void FillPortList(std::vector<std::string>& list) {
  // The enumeration is the gate: where it fails, no port is offered.
  if (!PortEnumerationWorks()) return;
  std::vector<std::string> names;
  for (int number = 1; number <= 12; ++number) names.push_back("COM" + std::to_string(number));
  // Ports past COM12 (and any with another name) are offered when they exist.
  const std::map<std::string, std::string> present = SerialDeviceMap();
  std::vector<std::string> others;
  for (const auto& [name, device] : present) {
    if (std::find(names.begin(), names.end(), name) == names.end()) others.push_back(name);
  }
  std::sort(others.begin(), others.end(), [](const std::string& a, const std::string& b) {
    const unsigned na = ComNumber(a), nb = ComNumber(b);
    return na != nb ? na < nb : a < b;
  });
  names.insert(names.end(), others.begin(), others.end());
  list.insert(list.end(), names.begin(), names.end());
}

bool IsUsbSerialName(const std::string& name) {
  // The drivers of USB serial adapters name their devices after themselves: usbser
  // ("\Device\USBSER000"), FTDI ("\Device\VCP0"), Silicon Labs ("\Device\Silabser0"), Prolific,
  // WCH ("\Device\USBSERIAL-CH340")...
  if (IsUsbDevicePath(name)) return true;
  const auto present = SerialDeviceMap();
  const auto found = present.find(name);
  if (found == present.end()) return false;
  std::string device = found->second;
  std::transform(device.begin(), device.end(), device.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const char* mark : {"USB", "VCP", "SILABSER", "PROLIFIC", "CH34"}) {
    if (device.find(mark) != std::string::npos) return true;
  }
  return false;
}

}  // namespace orovorirur
