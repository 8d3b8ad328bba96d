#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

namespace tarnwick {

// Writes a file so that the target is either the old file or the complete new one: the bytes
// go to a temporary file in the same directory, which is flushed to disk and then renamed over
// the target. Until Commit() succeeds the target is untouched; a writer destroyed without a
// commit removes its temporary file. Failures throw ETarnwickError with the system's text.
class TSafeFileWriter {
public:
    // Creates the temporary file.
    explicit TSafeFileWriter(const std::filesystem::path& target);
    ~TSafeFileWriter();
    TSafeFileWriter(const TSafeFileWriter&) = delete;
    TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

    void Write(std::span<const std::uint8_t> bytes);
    void Commit();

private:
    void Discard();

    std::filesystem::path target_, temporary_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};

// Creates and commits in one step.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

} // namespace tarnwick
