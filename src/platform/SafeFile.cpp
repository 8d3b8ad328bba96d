#include "platform/SafeFile.h"

#include "platform/BinaryFile.h"
#include "platform/Errors.h"

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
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

int LastError(int fallback) {
    return errno != 0 ? errno : fallback;
}

} // namespace

TSafeFileWriter::TSafeFileWriter(const std::filesystem::path& target)
    : target_(target), temporary_(TemporaryNameBeside(target)) {
    errno = 0;
    file_ = std::fopen(temporary_.string().c_str(), "wb");
    if (file_ == nullptr)
        throw ETarnwickError(SystemErrorText(LastError(EACCES)));
}

TSafeFileWriter::~TSafeFileWriter() {
    if (!committed_)
        Discard();
}

void TSafeFileWriter::Discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

void TSafeFileWriter::Write(std::span<const std::uint8_t> bytes) {
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        throw ETarnwickError(SystemErrorText(LastError(EIO)));
}

void TSafeFileWriter::Commit() {
    errno = 0;
    if (std::fflush(file_) != 0)
        throw ETarnwickError(SystemErrorText(LastError(EIO)));
#ifndef _WIN32
    if (fsync(fileno(file_)) != 0 && errno != EINVAL)
        throw ETarnwickError(SystemErrorText(LastError(EIO)));
#endif
    std::FILE* closing = file_;
    file_ = nullptr;
    if (std::fclose(closing) != 0)
        throw ETarnwickError(SystemErrorText(LastError(EIO)));
    std::error_code ec;
    std::filesystem::rename(temporary_, target_, ec);
    if (ec)
        throw ETarnwickError(ec.message());
    committed_ = true;
}

void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    TSafeFileWriter writer(target);
    writer.Write(bytes);
    writer.Commit();
}

} // namespace tarnwick
