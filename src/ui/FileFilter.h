#pragma once
// The file dialogs' filters in the form "Description|*.ext;*.ext2|...", entries counted from 1.

#include <string>

namespace orovorirur {

// The extension of the filter entry's first pattern (".hex" for "*.hex"); empty when the entry
// does not exist or its pattern names no single extension ("*.*").
std::string FilterExtension(const std::string& filter, int filterIndex);

// A name typed without an extension gets the chosen filter entry's, as a save dialog does: the
// file's format then follows the name it is saved under. Other names stay as typed.
std::string WithFilterExtension(const std::string& path, const std::string& filter,
                                int filterIndex);

}  // namespace orovorirur
