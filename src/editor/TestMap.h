#pragma once

// Tools > Test Map: the scenario as Save would write it, put into a folder for the game and
// handed to the command the user set, while the user's own file, name, mark and history stay.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class TIniFile;
class TMapEditor;

// Options > Test Map, kept in the settings file as [testmap] command= and folder=.
struct TTestMapSettings {
    std::string Command; // an Exec line: %f the map file, %d the game directory, %% a %
    std::string Folder;  // "" for a folder of the user's own
    void Load(const TIniFile& ini);
    void Save(TIniFile& ini) const;
};

// The command's words, split as a desktop entry's Exec line is (spaces between words, double
// quotes around words with spaces, \" \` \$ \\ inside them) with the field codes replaced, or
// why the line cannot be run.
struct TTestCommand {
    std::vector<std::string> Words;
    std::string Problem;
};
TTestCommand TestCommandWords(const std::string& line, const std::string& mapFile,
                              const std::string& gameDirectory);

// The folder test copies go to when the user chose none: private to the user.
std::filesystem::path DefaultTestMapFolder();
// The copy's name: one the DOS game lists too, written over by every test.
inline constexpr const char* kTestMapFileName = "TESTMAP.PUD";

// The bytes of the test copy: the save checks run and ask as for Save, but what they change is
// put back afterwards. None when a check refused or the user cancelled.
std::optional<std::vector<std::uint8_t>> TestCopyBytes(TMapEditor& editor);

// Writes the copy into the folder and starts the command; false after the reason was shown.
bool TestMapCommand(TMapEditor& editor, const TTestMapSettings& settings,
                    const std::string& gameDirectory);

} // namespace tarnwick
