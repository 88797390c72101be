#pragma once
// Listing lines as a terminal shows them: the character column keeps the ASCII characters and
// shows every byte of 0x80 and above as ".", since a terminal's own character set would turn
// them into letters the chip does not hold. Display only: saved files keep every byte.

#include <string>
#include <string_view>

namespace orovorirur::cli {

// `line` with its character column made ASCII when it is a whole listing line (" 0010:", 16
// hex bytes, the blanks before the characters, and 16 characters); any other line unchanged.
std::string ListingForTerminal(std::string_view line);

}  // namespace orovorirur::cli
