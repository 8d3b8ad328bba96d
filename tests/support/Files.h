/*
 * Whole-file read and write helpers for the tests, and TPudBuilder, which appends chunks as a
 * four-character name, a 32-bit length written by AppendU32, and then the content. Word and Dim
 * are Chunk calls with 16-bit payloads.
 */
#pragma once

#include "platform/BinaryFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::testing {

inline std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened gives an empty vector rather than an error.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Builds a scenario file chunk by chunk.
struct TPudBuilder {
    std::vector<std::uint8_t> bytes;
    // Only the four name characters are written, not the terminator of the five-char literal. A
    // given `length` replaces the content size in the header, so a test can build a chunk whose
    // header disagrees with its body.
    TPudBuilder& Chunk(const char (&name)[5], const std::vector<std::uint8_t>& content,
                       std::optional<std::uint32_t> length = {}) {
        bytes.insert(bytes.end(), name, name + 4);
        AppendU32(bytes, length.value_or(static_cast<std::uint32_t>(content.size())));
        bytes.insert(bytes.end(), content.begin(), content.end());
        return *this;
    }
    TPudBuilder& Word(const char (&name)[5], std::uint16_t v) {
        std::vector<std::uint8_t> b;
        AppendU16(b, v);
        return Chunk(name, b);
    }
    TPudBuilder& Dim(std::uint16_t w, std::uint16_t h) {
        std::vector<std::uint8_t> b;
        AppendU16(b, w);
        AppendU16(b, h);
        return Chunk("DIM ", b);
    }
};

} // namespace tarnwick::testing
