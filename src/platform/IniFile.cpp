/*
 * Holds an INI file in memory as sections and entries in file order, plus two hash indexes from
 * lower-cased section and key to their positions, so every lookup and update is a single hash
 * probe. The constructor parses once, Remember keeps keys_ in step with each added entry, and
 * writes change or append entries in memory. UpdateFile rebuilds the whole text and writes it with
 * WriteFileAtomically. Comment lines, and key lines before any section, are not kept, so they
 * vanish on the next write.
 */
#include "platform/IniFile.h"

#include "platform/Errors.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace tarnwick {

namespace {

// Values are stored in full and cut to this length only when read.
constexpr std::size_t kMaxStringLength = 1023;

// Strips spaces, tabs, CR and LF at both ends, so "  a b \r" gives "a b". Text that is all
// whitespace gives an empty string.
std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

} // namespace

TIniFile::TIniFile(std::filesystem::path path) : path_(std::move(path)) {
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = Trim(line);
        if (text.empty() || text[0] == ';')
            continue;
        if (text.front() == '[' && text.back() == ']') {
            // The name is trimmed inside the brackets: "[ Main ]" gives "Main". A repeated header
            // adds another section, and emplace keeps the index on the first one.
            sections_.push_back({Trim(text.substr(1, text.size() - 2)), {}});
            sectionIndex_.emplace(IndexKey(sections_.back().name, ""), sections_.size() - 1);
            continue;
        }
        const auto equals = text.find('=');
        // Lines without '=' are dropped, and so are lines before the first section header.
        if (equals == std::string::npos || sections_.empty())
            continue;
        // The split is at the first '=', so "a = b=c" gives key "a" and value "b=c".
        sections_.back().entries.push_back(
            {Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))});
        Remember(sections_.size() - 1, sections_.back().entries.size() - 1);
    }
}

std::string TIniFile::IndexKey(const std::string& section, const std::string& key) {
    // Names read from the file cannot contain '\n', so the separator keeps pairs such as "ab"/"c"
    // and "a"/"bc" apart. An empty key stands for the section itself in sectionIndex_.
    std::string text = section + '\n' + key;
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The first occurrence wins, as a search from the top of the file finds it.
void TIniFile::Remember(std::size_t section, std::size_t entry) {
    // emplace leaves an existing mapping alone.
    keys_.emplace(IndexKey(sections_[section].name, sections_[section].entries[entry].key),
                  std::make_pair(section, entry));
}

const TIniFile::TEntry* TIniFile::Find(const std::string& section, const std::string& key) const {
    const auto found = keys_.find(IndexKey(section, key));
    if (found == keys_.end())
        return nullptr;
    // The pointer stays valid only until a write adds an entry or section, which may move the
    // vectors.
    return &sections_[found->second.first].entries[found->second.second];
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
    const TEntry* entry = Find(section, key);
    const std::string& value = entry != nullptr ? entry->value : fallback;
    // The fallback is capped to the same length as a stored value.
    return value.substr(0, kMaxStringLength);
}

bool TIniFile::ParseInteger(const std::string& raw, int& value) {
    const std::string text = Trim(raw);
    if (text.empty())
        return false;
    // Hex needs more than two characters, so "0x" alone is parsed as decimal. It then fails
    // because 'x' is left over.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    // errno is reset so that an ERANGE from strtoll can be told from a stale value.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(digits.c_str(), &end, hex ? 16 : 10);
    // This rejects an empty digit string and any trailing text: "12a" fails.
    if (errno != 0 || end == digits.c_str() || *end != '\0')
        return false;
    // strtoll accepts a sign after the prefix, so "0x-5" would otherwise parse.
    if (hex && (digits[0] == '-' || digits[0] == '+'))
        return false;
    if (hex ? parsed > 0xFFFFFFFFLL : (parsed < INT_MIN || parsed > INT_MAX))
        return false;
    // A hex value above INT_MAX wraps through uint32_t: "0xFFFFFFFF" gives -1. Decimal values pass
    // through unchanged, so "-5" stays -5.
    value = static_cast<int>(static_cast<std::uint32_t>(parsed));
    return true;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
    const TEntry* entry = Find(section, key);
    int value = fallback;
    if (entry == nullptr || !ParseInteger(entry->value.substr(0, kMaxStringLength), value))
        return fallback;
    return value;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
    // Any nonzero integer reads as true, so "2" is true. Text that does not parse, such as "yes",
    // gives the fallback.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    // Line breaks would end the value early when read back.
    std::string clean = value;
    std::replace(clean.begin(), clean.end(), '\n', ' ');
    std::replace(clean.begin(), clean.end(), '\r', ' ');
    // An existing key is changed in place, keeping its position and its first spelling.
    if (const auto found = keys_.find(IndexKey(section, key)); found != keys_.end()) {
        sections_[found->second.first].entries[found->second.second].value = clean;
        return;
    }
    // A new key goes at the end of the first section of that name. A missing section is created at
    // the end of the file with the caller's spelling.
    auto s = sectionIndex_.find(IndexKey(section, ""));
    if (s == sectionIndex_.end()) {
        sections_.push_back({section, {}});
        s = sectionIndex_.emplace(IndexKey(section, ""), sections_.size() - 1).first;
    }
    sections_[s->second].entries.push_back({key, clean});
    Remember(s->second, sections_[s->second].entries.size() - 1);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::UpdateFile() const {
    std::string text;
    // Every section is followed by one blank line, and sections without entries are still written
    // as a header.
    for (const TSection& s : sections_) {
        text += "[" + s.name + "]\n";
        for (const TEntry& e : s.entries)
            text += e.key + "=" + e.value + "\n";
        text += "\n";
    }
    std::error_code ec;
    // A failure here is ignored, and the write below reports it.
    if (path_.has_parent_path())
        std::filesystem::create_directories(path_.parent_path(), ec);
    WriteFileAtomically(path_,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::filesystem::path SettingsDirectory() {
    // Variables that are set but empty are skipped. The current directory is the last resort.
    if (const char* dir = std::getenv("TARNWICK_CONFIG_DIR"); dir != nullptr && *dir != '\0')
        return dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / "tarnwick";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".config" / "tarnwick";
    return std::filesystem::current_path();
}

} // namespace tarnwick
