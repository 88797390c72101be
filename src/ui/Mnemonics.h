#pragma once
// Alt-key mnemonics for a group of captions (a menu bar, one menu): each caption gets "&" before
// the first of its letters no caption before it took, as both Qt and Win32 mark them; a caption
// whose letters are all taken gets none. A "&" already in a caption is doubled, so it shows.

#include <string>
#include <vector>

namespace orovorirur {

std::vector<std::string> WithMnemonics(const std::vector<std::string>& captions);

}  // namespace orovorirur
