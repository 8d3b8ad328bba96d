#pragma once

// printf-style texts with numbers, for the editor's messages and lines.

#include <cstdio>
#include <string>

namespace tarnwick {

template <typename... TNumbers>
std::string Format(const char* format, TNumbers... numbers) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, numbers...);
    return buffer;
}

} // namespace tarnwick
