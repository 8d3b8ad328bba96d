#pragma once

// What several commands of tarnwick-pud parse alike: the refusal of a wrong command line, map
// sizes and eras.

#include <array>
#include <cctype>
#include <iostream>
#include <optional>
#include <string>

namespace tarnwick::tool {

// A wrong command line: the message with the tool's prefix, and exit status 2.
inline int Refuse(const std::string& text) {
    std::cerr << "tarnwick-pud: " << text << '\n';
    return 2;
}

inline constexpr const char* kSizes = "use 32, 64, 96 or 128";
inline constexpr const char* kEras = "use 0 to 3 or forest, winter, wasteland or swamp";

inline std::optional<int> ParseEra(const std::string& text) {
    static const std::array<const char*, 4> kNames = {"forest", "winter", "wasteland", "swamp"};
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int era = 0; era < 4; ++era)
        if (text == std::to_string(era) || lower == kNames[static_cast<std::size_t>(era)])
            return era;
    return std::nullopt;
}

// A whole decimal number as it was typed ("064" and "1e2" are not), or none.
inline std::optional<long long> ParseWhole(const std::string& text) {
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (std::to_string(value) != text)
        return std::nullopt;
    return value;
}

} // namespace tarnwick::tool
