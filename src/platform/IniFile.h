#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnwick {

// A settings file in INI form: [section] lines and key=value lines. Sections and keys are found
// without regard to letter case, as the private-profile service of the original platform does.
// Strings are read up to 1023 characters; integers are decimal, or hexadecimal after "0x" when
// longer than two characters; booleans are integers written as 1 or 0. Changes reach the disk
// with UpdateFile(), written safely.
class TIniFile {
public:
    // Reads the file if it exists; a missing or unreadable file reads as empty.
    explicit TIniFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // Writes the file (creating its directory). Throws ETarnwickError with the system's text.
    void UpdateFile() const;

    // Parses an integer by the settings rules; nullopt when it does not parse.
    static bool ParseInteger(const std::string& text, int& value);

private:
    struct TEntry {
        std::string key, value;
    };
    struct TSection {
        std::string name;
        std::vector<TEntry> entries;
    };
    const TEntry* Find(const std::string& section, const std::string& key) const;
    // Where a section and a key first occur; both in lower case. Kept up to date by every
    // change, so that reading or writing a file of thousands of keys takes linear time.
    static std::string IndexKey(const std::string& section, const std::string& key);
    void Remember(std::size_t section, std::size_t entry);

    std::filesystem::path path_;
    std::vector<TSection> sections_;
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> keys_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;
};

// Where the editor keeps its settings: $TARNWICK_CONFIG_DIR when set (tests), otherwise
// $XDG_CONFIG_HOME/tarnwick, otherwise ~/.config/tarnwick.
std::filesystem::path SettingsDirectory();

} // namespace tarnwick
