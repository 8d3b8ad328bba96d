/*
 * Runs Tools > Test Map: the settings give a command line and a folder, the line is split into
 * words as a desktop entry's Exec line is and its field codes are replaced, and the scenario's
 * save bytes are gathered inside a transaction that is then cancelled. TestMapCommand goes step by
 * step: folder, command line, save checks, writing the copy, starting the program. Each failure
 * stops it and returns false, and all but the save checks show their reason in an error dialog.
 * The command line is checked before the save checks run, so a bad line never has the checks ask
 * the user anything.
 */
#include "editor/TestMap.h"

#include "editor/FileCommands.h"
#include "editor/MapEditor.h"
#include "editor/ScenarioDocument.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/StartProgram.h"
#include "platform/UserDialogs.h"

#include <unistd.h>

#include <cstdlib>

namespace tarnwick {

namespace {

// The characters a backslash escapes inside quotes; before any other character, the backslash is
// kept as written.
constexpr const char* kEscapedInQuotes = "\"`$\\";

// The word with %f, %d and %% replaced; false for another field code.
bool ReplaceFieldCodes(const std::string& word, const std::string& mapFile,
                       const std::string& gameDirectory, std::string& out, std::string& problem) {
    out.clear();
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        // The code character is consumed by advancing i; a % at the very end reads as '\0' and is
        // reported as an unknown code.
        const char code = i + 1 < word.size() ? word[++i] : '\0';
        // "%f.log" with the map file /tmp/T.PUD gives "/tmp/T.PUD.log", and "100%%" gives "100%".
        if (code == 'f')
            out += mapFile;
        else if (code == 'd')
            out += gameDirectory;
        else if (code == '%')
            out += '%';
        else {
            problem = std::string("The test command has an unknown field code \"%") +
                      (code != '\0' ? std::string(1, code) : std::string()) +
                      "\": use %f for the map file, %d for the game directory and %% for a %.";
            return false;
        }
    }
    return true;
}

// The words of the line with the quotes taken off. Field codes are replaced inside quotes as
// well, so that "mount c %d" works as a user expects.
std::optional<std::vector<std::string>> SplitWords(const std::string& line, std::string& problem) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < line.size() &&
                       std::string(kEscapedInQuotes).find(line[i + 1]) != std::string::npos) {
                word += line[++i];
            } else {
                word += c;
            }
        } else if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            // A quote can open mid-word and the word continues after it closes: ab"c d"e gives the
            // single word "abc de".
            if (c == '"')
                quoted = true;
            else
                word += c;
        }
    }
    if (quoted) {
        problem = "The test command has a quote that is not closed.";
        return std::nullopt;
    }
    if (inWord)
        words.push_back(word);
    return words;
}

std::filesystem::path CopyFolder(const TTestMapSettings& settings) {
    // An empty setting means the default folder, created or prepared as private to the user.
    if (settings.Folder.empty()) {
        std::filesystem::path folder = DefaultTestMapFolder();
        PreparePrivateDirectory(folder, "test map folder");
        return folder;
    }
    std::error_code error;
    // The error_code overload makes a missing or unreadable path simply not a directory, so it
    // ends in the error naming the folder.
    if (!std::filesystem::is_directory(settings.Folder, error))
        throw ETarnwickError("The test map folder \"" + settings.Folder + "\" does not exist.");
    return settings.Folder;
}

} // namespace

void TTestMapSettings::Load(const TIniFile& ini) {
    Command = ini.ReadString("testmap", "command", "");
    Folder = ini.ReadString("testmap", "folder", "");
}

void TTestMapSettings::Save(TIniFile& ini) const {
    ini.WriteString("testmap", "command", Command);
    ini.WriteString("testmap", "folder", Folder);
}

TTestCommand TestCommandWords(const std::string& line, const std::string& mapFile,
                              const std::string& gameDirectory) {
    TTestCommand command;
    const auto words = SplitWords(line, command.Problem);
    // A split problem leaves Words empty with Problem set.
    if (!words)
        return command;
    for (const std::string& word : *words) {
        std::string replaced;
        if (!ReplaceFieldCodes(word, mapFile, gameDirectory, replaced, command.Problem)) {
            // The words are dropped so that a problem never comes with a partial command.
            command.Words.clear();
            return command;
        }
        command.Words.push_back(std::move(replaced));
    }
    // A line empty or of blanks only gives no words; every result with no problem therefore has at
    // least one word.
    if (command.Words.empty())
        command.Problem = "No test command is set.";
    return command;
}

std::filesystem::path DefaultTestMapFolder() {
    // Checked in this order, each empty variable counting as unset: TARNWICK_CONFIG_DIR,
    // XDG_STATE_HOME, HOME.
    if (const char* dir = std::getenv("TARNWICK_CONFIG_DIR"); dir != nullptr && *dir != '\0')
        return std::filesystem::path(dir) / "testmap";
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / "tarnwick" / "testmap";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "state" / "tarnwick" / "testmap";
    // The last resort is under the temporary directory, named with the user id so that users do
    // not share a folder: uid 1000 gives tarnwick-testmap-1000.
    return std::filesystem::temp_directory_path() /
           ("tarnwick-testmap-" + std::to_string(::getuid()));
}

std::optional<std::vector<std::uint8_t>> TestCopyBytes(TMapEditor& editor) {
    TScenarioDocument& document = editor.Document();
    TTransaction step(document, "Test Map");
    std::optional<std::vector<std::uint8_t>> bytes;
    if (RunSaveChecks(document.Map(), document.Dialogs())) {
        editor.Units().StartLocationCleanUp(true);
        // Bytes are produced only when the save checks and the position check both pass; otherwise
        // none.
        if (InvalidPositionCheck(document.Map(), editor, document.Dialogs(), true))
            bytes = document.SaveBytes();
    }
    step.Cancel(); // the fixes went into the copy only
    return bytes;
}

bool TestMapCommand(TMapEditor& editor, const TTestMapSettings& settings,
                    const std::string& gameDirectory) {
    TUserDialogs& dialogs = editor.Document().Dialogs();
    std::filesystem::path file;
    try {
        file = CopyFolder(settings) / kTestMapFileName;
    } catch (const std::exception& error) {
        ShowError(dialogs, error.what());
        return false;
    }
    // The map file's full path is what %f becomes.
    const TTestCommand command = TestCommandWords(settings.Command, file.string(), gameDirectory);
    if (!command.Problem.empty()) {
        ShowError(dialogs, command.Problem);
        return false;
    }
    const auto bytes = TestCopyBytes(editor);
    // No message here: when no bytes come, a check has already refused or the user cancelled.
    if (!bytes)
        return false;
    try {
        // The copy is written before the program starts, so the command finds the file at %f.
        WriteFileAtomically(file, *bytes);
    } catch (const std::exception& error) {
        ShowError(dialogs, "Cannot write the test copy \"" + file.string() + "\": " + error.what());
        return false;
    }
    // StartProgram returns an empty reason on success; Words[0] exists because an empty command
    // was already refused as a problem.
    if (const std::string reason = StartProgram(command.Words); !reason.empty()) {
        ShowError(dialogs, "Cannot start \"" + command.Words[0] + "\": " + reason);
        return false;
    }
    return true;
}

} // namespace tarnwick
