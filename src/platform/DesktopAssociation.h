#pragma once

#include "platform/UserDialogs.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarnwick {

// Making the editor the program that opens scenario files on a freedesktop desktop: a desktop
// entry that opens "*.pud" files, a MIME type for them (by name and by the "TYPE" chunk at the
// start), and the program's icon, all in the user's data directory.

inline constexpr const char* kPudMimeType = "application/x-warcraft2-pud";
inline constexpr const char* kDesktopFileName = "tarnwick.desktop";
inline constexpr const char* kMimePackageName = "tarnwick-pud.xml";
inline constexpr const char* kIconName = "tarnwick";

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not absolute.
std::filesystem::path UserDataHome();

// One argument of a desktop entry's Exec line: quoted when it needs to be, with the characters
// the quoting and the file format reserve escaped.
std::string DesktopExecArgument(const std::string& argument);

// The desktop entry starting `executable` with the file to open; an empty path gives the
// installed entry, which starts the program by its name.
std::string DesktopEntryText(const std::string& executable);
// The shared-mime-info package for scenario files.
std::string MimePackageText();
// The program's icon (scalable).
const std::string& ApplicationIconSvg();

// Runs a helper program with arguments; returns its exit status, or -1 when it is not there.
using TProgramRunner = std::function<int(const std::string&, const std::vector<std::string>&)>;
// Runs the program found in PATH and waits for it.
int RunProgramInPath(const std::string& program, const std::vector<std::string>& arguments);

// The files the association writes under a data directory.
struct TAssociationFiles {
    std::filesystem::path DesktopEntry, MimePackage, Icon;
};
TAssociationFiles AssociationFiles(const std::filesystem::path& dataHome);

// Writes the three files (again, when they exist) and refreshes the desktop's and the MIME
// databases where their programs are installed. Throws ETarnwickError with the reason.
void WriteAssociation(const std::filesystem::path& dataHome, const std::string& executable,
                      const TProgramRunner& run);

// Options > "Associate PUDs with Tarnwick": nothing is said on success; a failure shows
// "Error associating PUD file extension: " and the reason. Files written before it stay.
void AssociatePuds(const std::filesystem::path& dataHome, const std::string& executable,
                   TUserDialogs& dialogs, const TProgramRunner& run = RunProgramInPath);

} // namespace tarnwick
