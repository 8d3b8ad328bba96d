#include "platform/SafeFile.h"

#include "platform/BinaryFile.h"
#include "platform/Errors.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tarnwick {

namespace {

std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target) {
    static std::mt19937 generator{std::random_device{}()};
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp";
    name += std::to_string(generator() % 1000000);
    return target.parent_path() / name;
}

void FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0)
        throw ETarnwickError(SystemErrorText(errno));
#ifndef _WIN32
    if (fsync(fileno(file)) != 0 && errno != EINVAL)
        throw ETarnwickError(SystemErrorText(errno));
#endif
}

} // namespace

void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path temporary = TemporaryNameBeside(target);
    errno = 0;
    std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
    if (file == nullptr)
        throw ETarnwickError(SystemErrorText(errno != 0 ? errno : EACCES));
    try {
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            throw ETarnwickError(SystemErrorText(errno != 0 ? errno : EIO));
        FlushToDisk(file);
        std::FILE* closing = file;
        file = nullptr;
        if (std::fclose(closing) != 0)
            throw ETarnwickError(SystemErrorText(errno));
        std::error_code ec;
        std::filesystem::rename(temporary, target, ec);
        if (ec)
            throw ETarnwickError(ec.message());
    } catch (...) {
        if (file != nullptr)
            std::fclose(file);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

} // namespace tarnwick
