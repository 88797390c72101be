#pragma once
// The version every program reports: the project's version, with the checkout's description
// when built from one ("0.1.0+a62c9f5"). Written at build time (cmake/WriteVersion.cmake).

#include <string>
#include <string_view>

namespace orovorirur {

const char* Version();

// The first line of `--version`, "orovorirur-cli (ZuvivaDar Orovorirur) 0.1.0", in the form
// help2man reads the program's name, package and version from.
std::string VersionLine(std::string_view program);

}  // namespace orovorirur
