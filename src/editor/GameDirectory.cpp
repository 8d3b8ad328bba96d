/*
 * Finds the game's directory. SearchGameDirectory loops: it asks for the game's executable through
 * a file chooser, turns the chosen file into a directory and passes it to CheckGameDirectory.
 * CheckGameDirectory opens DATA/MAINDAT.WAR below that directory, matching names without regard to
 * case, and compares the value it reads with kExpansionEntryCount. Each check reports its failure
 * through the dialogs and empties the directory. Its return value and the directory it leaves
 * behind decide whether the loop asks again, gives up or ends with that directory.
 */
#include "editor/GameDirectory.h"

#include "platform/BinaryFile.h"
#include "platform/FileNames.h"
#include "platform/UserDialogs.h"

#include <exception>
#include <filesystem>

namespace tarnwick {

namespace {

constexpr const char* kLocateTitle = "Please locate WAR2.EXE in your WarCraft2 directory";
constexpr const char* kLocateFilter = "EXE-Files (*.exe)|*.exe|All files (*.*)|*.*";
constexpr char kSeparator = '/';

// Strips every trailing '/' or '\' but keeps at least one character, so "C:/Games/" becomes
// "C:/Games" and "/" stays "/".
std::string WithoutTrailingSeparator(std::string dir) {
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\'))
        dir.pop_back();
    return dir;
}

// The chosen file's directory: its path up to and including the last separator.
std::string DirectoryOfChosenFile(const std::string& file) {
    // A drive colon also counts as a cut point, so "C:\G\WAR2.EXE" gives "C:\G\" and "C:WAR2.EXE"
    // gives "C:"; a bare file name gives an empty string, which makes the search ask again.
    const auto cut = file.find_last_of("/\\:");
    return cut == std::string::npos ? std::string() : file.substr(0, cut + 1);
}

} // namespace

bool CheckGameDirectory(std::string& dir, TUserDialogs& dialogs) {
    std::uint16_t entries = 0;
    try {
        const std::filesystem::path data = FindIgnoringCase(dir, "DATA");
        TDiskReadFile archive(FindIgnoringCase(data, "MAINDAT.WAR"));
        entries = archive.ReadU16(4);
    } catch (const std::exception& error) {
        std::string reason = error.what();
        // The open failure names the file already; the box names it its own way.
        const auto colon = reason.find("\": ");
        // Keeps only the text after the quoted file name, so `Cannot open file "x": not found`
        // becomes `not found`; other messages are shown whole.
        if (reason.rfind("Cannot open file \"", 0) == 0 && colon != std::string::npos)
            reason = reason.substr(colon + 3);
        ShowError(dialogs, "Unable to read \"" + dir + kSeparator + "DATA" + kSeparator +
                               "MAINDAT.WAR\": " + reason);
        dir.clear();
        // A read failure still lets the search go on, and the emptied directory makes it ask
        // again.
        return true;
    }
    if (entries < kExpansionEntryCount) {
        const std::string text = "The directory \"" + dir + kSeparator +
                                 "\" does not contain the expansion version of WarCraft.\rDo you "
                                 "want to select another directory ?";
        dir.clear();
        // Yes returns true with an emptied directory, so the loop asks again; Cancel or closing
        // the box returns false, which ends the search.
        return dialogs.MessageDlg(text, TMsgDlgType::mtError, TMsgDlgButtons::mbYesCancel) ==
               TModalResult::mrYes;
    }
    return true;
}

std::string SearchGameDirectory(std::string dir, TUserDialogs& dialogs) {
    for (;;) {
        if (dir.empty()) {
            const auto chosen = dialogs.OpenFileName(kLocateTitle, kLocateFilter, "");
            dir = chosen ? WithoutTrailingSeparator(DirectoryOfChosenFile(*chosen)) : std::string();
        }
        if (dir.empty())
            return {};
        if (!CheckGameDirectory(dir, dialogs))
            return {};
        if (!dir.empty())
            return dir;
    }
}

} // namespace tarnwick
