#pragma once

#include <QWidget>

#include <filesystem>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace tarnwick {

// The guide's topics: the page (and place on it) each window's Help button opens.
namespace help {
inline constexpr const char* kContents = "index.html";
inline constexpr const char* kPainting = "painting.html";
inline constexpr const char* kUnits = "units.html";
inline constexpr const char* kUnitDialogs = "units.html#unit-dialogs";
inline constexpr const char* kNewScenario = "properties.html#new";
inline constexpr const char* kMapProperties = "properties.html#map";
inline constexpr const char* kMapSize = "properties.html#size";
inline constexpr const char* kMapAnalysis = "properties.html#analysis";
inline constexpr const char* kPlayerProperties = "properties.html#players";
inline constexpr const char* kStartingConditions = "properties.html#starting";
inline constexpr const char* kUnitProperties = "properties.html#units";
inline constexpr const char* kUpgradeProperties = "properties.html#upgrades";
inline constexpr const char* kRestrictions = "properties.html#restrictions";
inline constexpr const char* kSaving = "saving.html";
inline constexpr const char* kExportImage = "saving.html#export";
inline constexpr const char* kSearch = "search.html";
inline constexpr const char* kPlugIns = "plugins.html";
inline constexpr const char* kCommandLine = "commandline.html";
inline constexpr const char* kTestMap = "testmap.html";
inline constexpr const char* kRandomMaps = "randommaps.html";
} // namespace help

// Where the guide's pages are: $TARNWICK_HELP_DIR, or share/tarnwick/help beside the program's
// folder (the installed tree, and the build tree alike).
std::filesystem::path HelpDirectory();

// "Tarnwick Help": the built-in guide, read from local pages only, with Back, Forward and
// Contents. One window for the whole program.
class THelpForm : public QWidget {
    Q_OBJECT
public:
    // Shows the window at `topic` (a page, optionally with "#place").
    static void ShowTopic(const char* topic);
    // The window, when it was shown once.
    static THelpForm* Instance();

    QString CurrentTopic() const;
    QTextBrowser* Browser() const { return browser_; }

private:
    THelpForm();
    void Open(const char* topic);
    void ContentsButtonClick();
    void UpdateButtons();

    QTextBrowser* browser_;
    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* contents_;
    QLabel* missing_;
};

} // namespace tarnwick
