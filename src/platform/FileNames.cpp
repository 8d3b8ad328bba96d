#include "platform/FileNames.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace tarnwick {

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsSeparator(char c) {
    return c == '/' || c == static_cast<char>(std::filesystem::path::preferred_separator);
}

} // namespace

std::filesystem::path FindIgnoringCase(const std::filesystem::path& directory,
                                       const std::string& name) {
    std::error_code ec;
    std::filesystem::path exact = directory / name;
    if (std::filesystem::exists(exact, ec))
        return exact;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (EqualIgnoringCase(candidate, name))
            return it->path();
    }
    return exact;
}

std::string WithTrailingSeparator(const std::string& directory) {
    std::string result = directory;
    while (result.size() > 1 && IsSeparator(result.back()) &&
           IsSeparator(result[result.size() - 2]))
        result.pop_back();
    if (result.empty() || !IsSeparator(result.back()))
        result += '/';
    return result;
}

} // namespace tarnwick
