/*
 * Resolves a name inside a directory regardless of letter case, gives a directory string exactly
 * one trailing separator, and creates or checks a directory that only the current user may use.
 * The three functions share no state, and only the last one throws.
 */
#include "platform/FileNames.h"

#include "platform/Errors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace tarnwick {

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    // Lengths are compared first. Each byte goes through tolower as an unsigned char, because a
    // negative char value is undefined for tolower.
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
    // An unreadable directory sets ec and ends the loop, which falls back to the exact path. When
    // several entries differ only by case, the first in iteration order wins.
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
    // Trailing separators collapse to one, and one is added when missing: "maps///" and "maps"
    // both give "maps/", and "" gives "/". A lone "/" is kept by the size check.
    while (result.size() > 1 && IsSeparator(result.back()) &&
           IsSeparator(result[result.size() - 2]))
        result.pop_back();
    if (result.empty() || !IsSeparator(result.back()))
        result += '/';
    return result;
}

void PreparePrivateDirectory(const std::filesystem::path& directory, const std::string& kind) {
    std::error_code error;
    if (directory.has_parent_path())
        std::filesystem::create_directories(directory.parent_path(), error);
    // EEXIST lets an existing directory go on to the checks below. A failure to make the parents
    // stays in error and is reported only if the directory then cannot be found.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        error = std::error_code(errno, std::generic_category());
    struct stat info {};
    // lstat, unlike stat, examines a symbolic link itself, so the link fails the directory test
    // instead of being followed.
    if (::lstat(directory.c_str(), &info) != 0)
        throw ETarnwickError("Cannot make the " + kind + " \"" + directory.string() +
                             "\": " + (error ? error.message() : std::string("not found")));
    if (!S_ISDIR(info.st_mode))
        throw ETarnwickError("\"" + directory.string() + "\" is not a directory.");
    if (info.st_uid != ::getuid())
        throw ETarnwickError("The " + kind + " \"" + directory.string() +
                             "\" belongs to another user.");
    // Only the user: others may neither read what is in it nor put files there.
    if ((info.st_mode & 0077) != 0 && ::chmod(directory.c_str(), 0700) != 0)
        throw ETarnwickError("Cannot keep others out of the " + kind + " \"" + directory.string() +
                             "\".");
}

} // namespace tarnwick
