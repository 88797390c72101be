#pragma once
// File names travel through the program as UTF-8 strings (the command line's arguments, the file
// dialogs' answers); the system's calls take paths. A plain std::string would be read in the
// user's code page on Windows, where a folder name outside it would not survive.

#include <filesystem>
#include <string>
#include <string_view>

namespace orovorirur {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace orovorirur
