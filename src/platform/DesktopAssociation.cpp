/*
 * Registers the editor with the desktop for scenario files: a MIME package, an icon and a desktop
 * entry under the user's data folder, then the two database refresh tools. AssociatePuds runs
 * WriteAssociation and turns any standard exception into one error dialog, so a failure midway
 * leaves the files already written in place. The executable path goes through DesktopExecArgument
 * for quoting and escaping, and programs run through a TProgramRunner; RunProgramInPath runs one
 * found through PATH and returns a status the way Refresh reads it.
 */
#include "platform/DesktopAssociation.h"

#include "platform/BinaryFile.h"
#include "platform/Errors.h"
#include "platform/SafeFile.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <span>

extern char** environ;

namespace tarnwick {

namespace fs = std::filesystem;

namespace {

constexpr const char* kErrorPrefix = "Error associating PUD file extension: ";

// Empty arguments and any with blanks or characters special to a shell need quoting in the Exec
// line.
bool NeedsQuotes(const std::string& argument) {
    return argument.empty() ||
           argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
}

// The span points into text without copying, so it is valid only while text lives unchanged.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void MakeFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw ETarnwickError("Cannot create folder \"" + folder.string() +
                             "\": " + error.message());
}

void WriteText(const fs::path& file, const std::string& text) {
    MakeFolder(file.parent_path());
    std::error_code error;
    // A file that does not exist yet, or whose state cannot be checked, needs a writable folder;
    // an existing one goes straight to the write.
    if (!fs::exists(file, error) && !MayWrite(file.parent_path()))
        throw ETarnwickError("Cannot write \"" + file.string() + "\": " + SystemErrorText(EACCES));
    try {
        WriteFileAtomically(file, Bytes(text));
    } catch (const ETarnwickError& error) {
        throw ETarnwickError("Cannot write \"" + file.string() + "\": " + error.what());
    }
}

void Refresh(const TProgramRunner& run, const std::string& program, const fs::path& folder) {
    const int status = run(program, {folder.string()});
    // Only a positive exit status fails; a negative one, which RunProgramInPath returns when the
    // program cannot be started or waited for, passes silently.
    if (status > 0)
        throw ETarnwickError(program + " failed (exit status " + std::to_string(status) + ").");
}

} // namespace

fs::path UserDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only a non-empty absolute XDG_DATA_HOME counts; otherwise HOME/.local/share, or
    // /.local/share when HOME is unset or empty.
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute())
        return xdg;
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr && *home != '\0' ? home : "/") / ".local" / "share";
}

std::string DesktopExecArgument(const std::string& argument) {
    // Desktop entries are line-based, so a line break cannot be written at all.
    if (argument.find_first_of("\n\r") != std::string::npos)
        throw ETarnwickError("A desktop entry cannot start a program whose path has a line break.");
    std::string quoted;
    if (NeedsQuotes(argument)) {
        quoted += '"';
        for (char c : argument) {
            // Inside double quotes these four characters take a backslash.
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    } else {
        quoted = argument;
    }
    // The entry's own escapes come on top: a backslash is written twice, and a percent sign
    // that is no field code too.
    std::string written;
    // a\b needs quotes, becomes "a\\b" at the quoting level and "a\\\\b" after this loop; 50%
    // needs no quotes and becomes 50%%.
    for (char c : quoted) {
        if (c == '\\' || c == '%')
            written += c;
        written += c;
    }
    return written;
}

std::string DesktopEntryText(const std::string& executable) {
    return std::string("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Tarnwick\n"
                       "GenericName=Scenario Editor\n"
                       "Comment=Edit WarCraft II scenarios: terrain, units and rules\n"
                       "Exec=") +
           (executable.empty() ? std::string("tarnwick") : DesktopExecArgument(executable)) +
           " %f\n"
           "Icon=" +
           kIconName +
           "\n"
           "Terminal=false\n"
           "Categories=Game;StrategyGame;\n"
           "Keywords=map;scenario;editor;pud;\n"
           "MimeType=" +
           kPudMimeType + ";\n";
}

std::string MimePackageText() {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"") +
           kPudMimeType +
           "\">\n"
           "    <comment>Warcraft II Scenario File</comment>\n"
           "    <generic-icon name=\"" +
           kIconName +
           "\"/>\n"
           "    <magic priority=\"60\">\n"
           "      <match type=\"string\" offset=\"0\" value=\"TYPE\">\n"
           "        <match type=\"string\" offset=\"8\" value=\"WAR2 MAP\"/>\n"
           "      </match>\n"
           "    </magic>\n"
           "    <glob pattern=\"*.pud\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

int RunProgramInPath(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // argv points into words, which must outlive the spawn; the copies give the non-const char
    // pointers posix_spawnp takes.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output and errors go to /dev/null.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawnp looks the program up through PATH and passes the current environment.
    const int started =
        posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    // Waiting is retried after a signal interrupts it; any other failure gives -1.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A killed child gives 128 plus its signal number, 137 for signal 9; any other end gives 128.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TAssociationFiles AssociationFiles(const fs::path& dataHome) {
    return {dataHome / "applications" / kDesktopFileName,
            dataHome / "mime" / "packages" / kMimePackageName,
            dataHome / "icons" / "hicolor" / "scalable" / "apps" /
                (std::string(kIconName) + ".svg")};
}

void WriteAssociation(const fs::path& dataHome, const std::string& executable,
                      const TProgramRunner& run) {
    const TAssociationFiles files = AssociationFiles(dataHome);
    const std::string entry = DesktopEntryText(executable); // a bad path stops before writing
    // Each step stops the rest when it throws, so the desktop entry is written only after the MIME
    // package and icon, and the refreshes run only once all three files are in place.
    WriteText(files.MimePackage, MimePackageText());
    WriteText(files.Icon, ApplicationIconSvg());
    WriteText(files.DesktopEntry, entry);
    Refresh(run, "update-mime-database", dataHome / "mime");
    Refresh(run, "update-desktop-database", dataHome / "applications");
}

void AssociatePuds(const fs::path& dataHome, const std::string& executable, TUserDialogs& dialogs,
                   const TProgramRunner& run) {
    try {
        WriteAssociation(dataHome, executable, run);
    } catch (const std::exception& error) {
        // Only std::exception and its subclasses are caught; the error is shown, not rethrown.
        ShowError(dialogs, kErrorPrefix + std::string(error.what()));
    }
}

} // namespace tarnwick
