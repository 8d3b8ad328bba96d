#pragma once

// printf-style texts with numbers, for the editor's messages and lines.

#include <cstdio>
#include <string>

namespace tarnwick {

inline std::string Format(const char* format, int a, int b = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

} // namespace tarnwick
