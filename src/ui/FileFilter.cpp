#include "ui/FileFilter.h"

#include <filesystem>
#include <string_view>

namespace orovorirur {

std::string FilterExtension(const std::string& filter, int filterIndex) {
  if (filterIndex < 1) return {};
  // Entries are description|patterns pairs.
  std::size_t begin = 0;
  for (int field = 0; field < 2 * filterIndex - 1; ++field) {
    begin = filter.find('|', begin);
    if (begin == std::string::npos) return {};
    ++begin;
  }
  const std::string_view patterns =
      std::string_view(filter).substr(begin, filter.find('|', begin) - begin);
  const std::string_view first = patterns.substr(0, patterns.find(';'));
  if (first.size() < 3 || first.substr(0, 2) != "*.") return {};
  const std::string_view extension = first.substr(1);
  if (extension.find_first_of("*?") != std::string_view::npos) return {};
  return std::string(extension);
}

std::string WithFilterExtension(const std::string& path, const std::string& filter,
                                int filterIndex) {
  if (std::filesystem::path(path).has_extension()) return path;
  return path + FilterExtension(filter, filterIndex);
}

}  // namespace orovorirur
