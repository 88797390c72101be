#include "ui/Mnemonics.h"

#include <cctype>
#include <set>

namespace orovorirur {

std::vector<std::string> WithMnemonics(const std::vector<std::string>& captions) {
  std::set<char> taken;
  std::vector<std::string> marked;
  marked.reserve(captions.size());
  for (const std::string& caption : captions) {
    std::string text;
    bool placed = false;
    for (const char c : caption) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '&') {
        text += "&&";
        continue;
      }
      const char key = static_cast<char>(std::tolower(byte));
      if (!placed && byte < 0x80 && std::isalnum(byte) && taken.insert(key).second) {
        text += '&';
        placed = true;
      }
      text += c;
    }
    marked.push_back(std::move(text));
  }
  return marked;
}

}  // namespace orovorirur
