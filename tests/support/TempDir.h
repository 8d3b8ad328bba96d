#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace tarnwick::testing {

// A name no other run holds: the prefix, then random digits.
inline std::string UniqueName(const std::string& prefix) {
    std::random_device seed;
    return prefix + std::to_string(seed()) + std::to_string(seed());
}

// A fresh directory under the system's temporary directory, removed with the object.
class TTempDir {
public:
    TTempDir() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("tarnwick-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace tarnwick::testing
