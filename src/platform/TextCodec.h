#pragma once

#include <string>

namespace tarnwick {

// The game's strings are bytes in the OEM code page 437; texts for the user are UTF-8. Texts
// that mix a game string with anything else (a file name, a number) are composed in UTF-8.
std::string Cp437ToUtf8(const std::string& bytes);

} // namespace tarnwick
