#pragma once
// Splits a text file into lines the way the image files are read: a line ends at CR, LF or CR LF;
// a final line without an end counts, an empty tail after the last end does not.

#include <string>
#include <string_view>
#include <vector>

namespace orovorirur {

std::vector<std::string> SplitTextLines(std::string_view text);

}  // namespace orovorirur
