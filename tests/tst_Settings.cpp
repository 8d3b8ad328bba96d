// The settings file, the editor's settings with their defaults and rules, the plug-in list and
// the search for the game directory.

#include "editor/EditorSettings.h"
#include "editor/GameDirectory.h"
#include "gamedata/WarEntries.h"
#include "gamedata/WarWriter.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "plugins/PlugInManager.h"
#include "support/FakeUserDialogs.h"
#include "support/GameData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <optional>

#include <map>

#include <fstream>

namespace tarnwick {
namespace {

using testing::TFakeUserDialogs;

// The stream is a temporary, so it is closed and flushed at the end of this statement, before any
// reader opens the file; an existing file is overwritten.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// ReadInteger takes a signed decimal or a 0x hex value ("0x1F" gives 31); a bare "0x" or trailing
// letters as in "12abc" give the default back instead of a partial number. ReadBool treats the
// nonzero 7 as true.
TEST(IniFileTest, ValuesAndTheirParsingRules) {
    testing::TTempDir dir;
    const auto path = dir.Path() / "a.ini";
    WriteText(
        path,
        "[Misc]\nx=-5\nhex=0x1F\nshort=0x\nword=12abc\nflag=7\n[path]\nwar2path=/games/war2\n");
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("misc", "X", 0), -5) << "sections and keys ignore letter case";
    EXPECT_EQ(ini.ReadInteger("misc", "hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("misc", "short", 9), 9);
    EXPECT_EQ(ini.ReadInteger("misc", "word", 9), 9);
    EXPECT_EQ(ini.ReadInteger("misc", "missing", 4), 4);
    EXPECT_TRUE(ini.ReadBool("misc", "flag", false));
    EXPECT_EQ(ini.ReadString("path", "war2path", ""), "/games/war2");
    EXPECT_EQ(ini.ReadString("path", "nothing", "d"), "d");
}

// Every case below that must fall back uses the default -7, so a wrong parse cannot pass by
// chance. Decimal values outside the 32-bit signed range fall back, while hex is read as a 32-bit
// pattern: 0xFFFFFFFF gives -1, but 0x100000000 needs 33 bits and falls back.
TEST(IniFileTest, IntegerEdgesAndMalformedLines) {
    testing::TTempDir dir;
    const auto path = dir.Path() / "edges.ini";
    WriteText(path, "key before any section=1\n"
                    "[n]\n"
                    "max=2147483647\nover=2147483648\nmin=-2147483648\nunder=-2147483649\n"
                    "hexmax=0xFFFFFFFF\nhexover=0x100000000\nhexneg=0x-1\nblank=  \n"
                    "notzero=1x5\nbare=0x\n"
                    "spaced =  12  \n"
                    "no equals sign\n"
                    "; comment=5\n"
                    "[ second ]\nk=3\n"
                    "[broken\nafter=4\n");
    const TIniFile ini(path);
    // "spaced" shows that blanks around both the key and the value are dropped before parsing; a
    // line without '=' and a line starting with ';' yield no key at all.
    const std::vector<std::pair<std::string, int>> cases = {
        {"max", 2147483647}, {"over", -7},           {"min", -2147483647 - 1}, {"under", -7},
        {"hexmax", -1},      {"hexover", -7},        {"hexneg", -7},           {"blank", -7},
        {"spaced", 12},      {"no equals sign", -7}, {"; comment", -7},        {"notzero", -7},
        {"bare", -7}};
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(ini.ReadInteger("n", key, -7), expected) << key;
    // Even asking with an empty section name does not reach the key written before the first
    // header.
    EXPECT_EQ(ini.ReadInteger("", "key before any section", -7), -7)
        << "a key outside a section is not read";
    EXPECT_EQ(ini.ReadInteger("second", "k", -7), 3) << "the section name is trimmed";
    // "[broken" has no closing bracket, so "after=4" still belongs to the section "second".
    EXPECT_EQ(ini.ReadInteger("second", "after", -7), 4)
        << "a line that is not a section header is not one";
}

// The path goes through a subdirectory the test never creates, so UpdateFile has to create it for
// the read-back to succeed.
TEST(IniFileTest, WritesAndReadsBackWithLongStringsCut) {
    testing::TTempDir dir;
    const auto path = dir.Path() / "sub" / "b.ini";
    TIniFile ini(path);
    ini.WriteString("mru", "1", std::string(2000, 'a'));
    ini.WriteInteger("misc", "w", 800);
    ini.WriteBool("view", "toolbar", false);
    ini.WriteString("mru", "2", "line\nbreak");
    ini.UpdateFile();
    // A fresh TIniFile reads from disk, so what follows checks the written file and not the
    // writer's memory.
    const TIniFile again(path);
    // The 2000-character value comes back cut to 1023 characters.
    EXPECT_EQ(again.ReadString("mru", "1", "").size(), 1023u);
    EXPECT_EQ(again.ReadInteger("misc", "w", 0), 800);
    EXPECT_FALSE(again.ReadBool("view", "toolbar", true));
    // The embedded newline is stored as a space, so the value cannot split into a second line of
    // the file.
    EXPECT_EQ(again.ReadString("mru", "2", ""), "line break");

    // A key added to a section read from the file joins that section, in any letter case.
    TIniFile read(path);
    // The key is written under "MISC" while the file holds "[misc]"; the count below requires
    // exactly one "[misc]" and no "[MISC]", so the key joins the existing section under its
    // original spelling.
    read.WriteString("MISC", "h", "600");
    read.UpdateFile();
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::size_t sections = 0;
    // Searching again from at + 1 moves past each match, so every occurrence is counted once and
    // the loop ends.
    for (std::size_t at = text.find("[misc]"); at != std::string::npos;
         at = text.find("[misc]", at + 1))
        ++sections;
    EXPECT_EQ(sections, 1u) << text;
    EXPECT_EQ(text.find("[MISC]"), std::string::npos) << text;
    EXPECT_EQ(TIniFile(path).ReadInteger("misc", "h", 0), 600);
}

// The simulated faults cover a full disk, a failed sync and a failed rename. Each must throw
// ETarnwickError and leave 640 on disk. Afterwards the same object writes 800 with no new
// WriteInteger, so a failed update keeps the pending change in memory.
TEST(IniFileTest, AFailedWriteKeepsTheOldSettings) {
    testing::TTempDir dir;
    const auto path = dir.Path() / "kept.ini";
    WriteText(path, "[misc]\nw=640\n");
    TIniFile ini(path);
    ini.WriteInteger("misc", "w", 800);
    for (TWriteFault fault : {TWriteFault::DiskFull, TWriteFault::Sync, TWriteFault::Rename}) {
        SetWriteFault(fault);
        EXPECT_THROW(ini.UpdateFile(), ETarnwickError);
        SetWriteFault(TWriteFault::None);
        EXPECT_EQ(TIniFile(path).ReadInteger("misc", "w", 0), 640);
    }
    ini.UpdateFile();
    EXPECT_EQ(TIniFile(path).ReadInteger("misc", "w", 0), 800);
}

// The environment variables of a test, put back as they were afterwards.
class TEnvironment {
public:
    // The old value is saved only on the first Set of a name, so later Sets cannot overwrite it
    // with a value the test itself set. A null value unsets the variable.
    void Set(const char* name, const char* value) {
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            // The value getenv returns is copied into a string before setenv can change it.
            // nullopt records that the variable did not exist, so the destructor removes it
            // instead of setting it empty.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Each saved name is put back, or unset if it was absent, whatever assertion failed in
    // between.
    ~TEnvironment() {
        for (const auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// SettingsDirectory tries, in order: TARNWICK_CONFIG_DIR, then XDG_CONFIG_HOME/tarnwick, then
// HOME/.config/tarnwick, then the current directory. An empty value is passed over like an unset
// one, as the empty TARNWICK_CONFIG_DIR below shows.
TEST(SettingsDirectoryTest, FollowsTheXdgRules) {
    TEnvironment env;
    env.Set("TARNWICK_CONFIG_DIR", "/tmp/own");
    env.Set("XDG_CONFIG_HOME", "/tmp/xdg");
    env.Set("HOME", "/tmp/home");
    EXPECT_EQ(SettingsDirectory(), std::filesystem::path("/tmp/own"));
    env.Set("TARNWICK_CONFIG_DIR", "");
    EXPECT_EQ(SettingsDirectory(), std::filesystem::path("/tmp/xdg/tarnwick"));
    env.Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(SettingsDirectory(), std::filesystem::path("/tmp/home/.config/tarnwick"));
    env.Set("XDG_CONFIG_HOME", "");
    EXPECT_EQ(SettingsDirectory(), std::filesystem::path("/tmp/home/.config/tarnwick"))
        << "an empty XDG_CONFIG_HOME counts as unset";
    env.Set("HOME", "");
    EXPECT_EQ(SettingsDirectory(), std::filesystem::current_path());
}

// With an empty file the 640x480 window is centred: X = (1920 - 640) / 2 = 640 and Y = (1080 -
// 480) / 2 = 300.
TEST(EditorSettingsTest, FirstStartDefaultsAndWindowRules) {
    testing::TTempDir dir;
    const TIniFile empty(dir.Path() / "none.ini");
    TEditorSettings settings;
    // nullptr stands for no game settings file, so War2Path stays empty.
    settings.Load(empty, nullptr, 1920, 1080);
    EXPECT_EQ(settings.W, 640);
    EXPECT_EQ(settings.H, 480);
    EXPECT_EQ(settings.X, (1920 - 640) / 2);
    EXPECT_EQ(settings.Y, (1080 - 480) / 2);
    EXPECT_TRUE(settings.Toolbar && settings.StatusBar && settings.MiniMap);
    EXPECT_TRUE(settings.SmoothTerrain && settings.SmoothEdges);
    EXPECT_FALSE(settings.OwnNeutrals || settings.Maxed);
    EXPECT_EQ(settings.War2Path, "");

    WriteText(dir.Path() / "t.ini", "[misc]\nx=-5\ny=5000\nw=900\n");
    WriteText(dir.Path() / "WAR2R.INI", "[path]\nwar2path=/from/the/game\n");
    const TIniFile stored(dir.Path() / "t.ini"), war2r(dir.Path() / "WAR2R.INI");
    // The stored x of -5 and y of 5000 both become 0 rather than being clamped to the nearest
    // screen edge, while w = 900 is kept. War2Path comes from WAR2R.INI because t.ini has no
    // [path] section.
    settings.Load(stored, &war2r, 1920, 1080);
    EXPECT_EQ(settings.X, 0);
    EXPECT_EQ(settings.Y, 0);
    EXPECT_EQ(settings.W, 900);
    EXPECT_EQ(settings.War2Path, "/from/the/game");
}

TEST(EditorSettingsTest, SavedSettingsReadBackTheSame) {
    testing::TTempDir dir;
    TEditorSettings out;
    out.War2Path = "/games/war2";
    // Index 9 is the tenth and last recent file; its caption is checked at the end.
    out.RecentFiles[9] = "/maps/tenth.pud";
    out.Toolbar = false;
    out.OwnNeutrals = true;
    out.X = 12;
    out.Y = 34;
    out.W = 1000;
    out.H = 700;
    out.Maxed = true;
    out.Zoom = 2;
    out.MiniMapSize = 3;
    out.MiniMapPlace = std::make_pair(700, 80);
    // The quotes and %d in the command must survive the round trip unchanged, as the next two
    // checks read them back.
    out.TestMap = {"dosbox -c \"mount c %d\"", "/games/war2/maps"};
    TIniFile ini(dir.Path() / "s.ini");
    out.Save(ini);
    ini.UpdateFile();
    EXPECT_EQ(ini.ReadString("testmap", "command", ""), out.TestMap.Command);
    EXPECT_EQ(ini.ReadString("testmap", "folder", ""), out.TestMap.Folder);
    TEditorSettings in;
    in.Load(TIniFile(dir.Path() / "s.ini"), nullptr, 1920, 1080);
    EXPECT_EQ(in.War2Path, out.War2Path);
    EXPECT_EQ(in.RecentFiles, out.RecentFiles);
    EXPECT_EQ(in.Toolbar, false);
    EXPECT_EQ(in.OwnNeutrals, true);
    EXPECT_EQ(std::tie(in.X, in.Y, in.W, in.H, in.Maxed),
              std::tie(out.X, out.Y, out.W, out.H, out.Maxed));
    EXPECT_EQ(std::tie(in.Zoom, in.MiniMapSize), std::tie(out.Zoom, out.MiniMapSize));
    EXPECT_EQ(in.MiniMapPlace, out.MiniMapPlace);
    EXPECT_EQ(std::tie(in.TestMap.Command, in.TestMap.Folder),
              std::tie(out.TestMap.Command, out.TestMap.Folder));
    // Values out of range fall back: the zoom and size to their limits, a place off the screen
    // to none.
    ini.WriteInteger("layout", "zoom", 9);
    ini.WriteInteger("layout", "minimapsize", 0);
    ini.WriteInteger("layout", "minimapx", 5000);
    in.Load(ini, nullptr, 1920, 1080);
    EXPECT_EQ(in.Zoom, 3);
    EXPECT_EQ(in.MiniMapSize, 1);
    EXPECT_FALSE(in.MiniMapPlace);
    // The tenth entry takes the accelerator &0; entries 1 to 9 use their own digit.
    EXPECT_EQ(RecentFileCaption(10, in.RecentFiles[9]), "&0 /maps/tenth.pud");
    EXPECT_EQ(RecentFileCaption(3, "a.pud"), "&3 a.pud");
}

TEST(EditorSettingsTest, Caption) {
    // Only the file name is shown, without its directory. An empty path shows "unnamed", and a
    // modified map gets "* " inside the brackets.
    EXPECT_EQ(MainWindowCaption("", false), "Tarnwick 0.96 beta - [unnamed]");
    EXPECT_EQ(MainWindowCaption("", true), "Tarnwick 0.96 beta - [* unnamed]");
    EXPECT_EQ(MainWindowCaption("/maps/forest.pud", true), "Tarnwick 0.96 beta - [* forest.pud]");
    EXPECT_EQ(MainWindowCaption("/maps/forest.pud", false), "Tarnwick 0.96 beta - [forest.pud]");
}

TEST(PlugInManagerTest, AddUpdateDeleteAndLookups) {
    TPlugInManager list;
    // An entry with an empty name is dropped, so the count stays 0.
    list.AddPlugIn({"", "a", "n", "p", false});
    EXPECT_EQ(list.Count(), 0u);
    list.AddPlugIn({"One", "a", "n", "/bin/one", false});
    list.AddPlugIn({"Two", "", "", "", false});
    // Names match case-insensitively: "ONE" replaces "One" at its position and keeps the new
    // spelling, as GetNames then shows.
    list.AddPlugIn({"ONE", "b", "", "/bin/uno", false}); // replaces in place
    std::vector<std::string> names;
    list.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"ONE", "Two"}));
    TPlugIn found;
    ASSERT_TRUE(list.GetPlugIn("one", found));
    EXPECT_EQ(found.Path, "/bin/uno");
    EXPECT_FALSE(list.GetPlugIn("three", found));

    list.UpdatePlugIn("ONE", {"Uno", "", "", "/x", false}); // rename keeps the position
    list.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Uno", "Two"}));
    // A rename is refused when another entry, or the entry itself under a different letter case,
    // already has the name. Only an identical name lets the other fields change, as the "/z" path
    // shows.
    list.UpdatePlugIn("Uno", {"two", "", "", "", false});   // taken by another entry: refused
    list.UpdatePlugIn("Uno", {"UNO", "", "", "/y", false}); // only the case differs: also taken
    ASSERT_TRUE(list.GetPlugIn("uno", found));
    EXPECT_EQ(found.Name, "Uno");
    list.UpdatePlugIn("Uno", {"Uno", "", "", "/z", false}); // the same name exactly
    ASSERT_TRUE(list.GetPlugIn("uno", found));
    EXPECT_EQ(found.Path, "/z");
    // DeletePlugIn finds "Two" regardless of letter case.
    list.DeletePlugIn("TWO");
    list.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Uno"}));
}

TEST(PlugInManagerTest, ThousandsOfEntriesKeepOrderAndLookups) {
    testing::TTempDir dir;
    const auto path = dir.Path() / "many.ini";
    std::string text = "[plugins]\nnumber=5000\n";
    for (int n = 1; n <= 5000; ++n)
        text += std::to_string(n) + ".name=Tool " + std::to_string(n) + "\n" + std::to_string(n) +
                ".path=/bin/t" + std::to_string(n) + "\n";
    WriteText(path, text);
    TPlugInManager manager;
    manager.LoadFromSettings(TIniFile(path));
    // The two predefined entries come after the loaded ones: War2Unit at index 5000 and UDTAed at
    // 5001.
    EXPECT_EQ(manager.Count(), 5002u) << "and the two predefined ones";
    std::vector<std::string> names;
    manager.GetNames(names);
    EXPECT_EQ(names[0], "Tool 1");
    EXPECT_EQ(names[4999], "Tool 5000");
    EXPECT_EQ(names[5001], "UDTAed");
    TPlugIn found;
    ASSERT_TRUE(manager.GetPlugIn("tool 4321", found));
    EXPECT_EQ(found.Path, "/bin/t4321");
    manager.DeletePlugIn("Tool 5000");
    manager.DeletePlugIn("UDTAed"); // the last one: a new entry goes after the one before it
    manager.AddPlugIn({"Late", "", "", "", false});
    manager.GetNames(names);
    EXPECT_EQ(names.back(), "Late");
    EXPECT_EQ(names[names.size() - 2], "War2Unit");
    // 5002 entries, minus the two deleted, plus "Late" gives 5001.
    EXPECT_EQ(manager.Count(), 5001u);
    manager.UpdatePlugIn("Late", {"Renamed", "", "", "", false});
    EXPECT_FALSE(manager.GetPlugIn("Late", found));
    EXPECT_TRUE(manager.GetPlugIn("renamed", found));
    TIniFile out(dir.Path() / "out.ini");
    // SaveToSettings numbers entries from 1, so the last of the 5001 entries is key "5001.name".
    // It is read from memory, without UpdateFile.
    manager.SaveToSettings(out);
    EXPECT_EQ(out.ReadString("plugins", "5001.name", ""), "Renamed");
}

TEST(PlugInManagerTest, SettingsWithGapsAndPredefinedEntries) {
    testing::TTempDir dir;
    // Entry 3 has an empty name and entry 4 has a name but no path; neither appears in the list.
    // Stored "war2unit" matches the predefined War2Unit case-insensitively.
    WriteText(
        dir.Path() / "p.ini",
        "[plugins]\nnumber=5\n1.name=Mine\n1.path=/bin/mine\n2.name=war2unit\n2.path=/opt/w2u\n"
        "3.name=\n4.name=Never\n");
    TPlugInManager list;
    list.LoadFromSettings(TIniFile(dir.Path() / "p.ini"));
    std::vector<std::string> names;
    list.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Mine", "War2Unit", "UDTAed"}));
    TPlugIn w2u;
    ASSERT_TRUE(list.GetPlugIn("War2Unit", w2u));
    // The matching entry takes the stored path but keeps the predefined spelling, note and
    // Predefined flag.
    EXPECT_EQ(w2u.Path, "/opt/w2u");
    EXPECT_EQ(w2u.Note, "War2Unit (version 3.0 or higher)");
    EXPECT_TRUE(w2u.Predefined);

    TIniFile out(dir.Path() / "q.ini");
    list.SaveToSettings(out);
    out.UpdateFile();
    TPlugInManager again;
    again.LoadFromSettings(TIniFile(dir.Path() / "q.ini"));
    std::vector<std::string> namesAgain;
    again.GetNames(namesAgain);
    // Saving and reloading gives the same list, with no duplicate predefined entries.
    EXPECT_EQ(namesAgain, names);
}

// A game directory whose MAINDAT.WAR has `slots` slots.
std::filesystem::path GameWithSlots(const testing::TTempDir& dir, int slots) {
    // The directory name includes the slot count, so games of different sizes can sit in one
    // temporary directory.
    const auto game = dir.Path() / ("game" + std::to_string(slots));
    std::filesystem::create_directories(game / "DATA");
    TWarArchiveWriter writer(kMaindatId, slots);
    const auto bytes = writer.Build();
    // Binary mode writes the archive bytes without any newline translation.
    std::ofstream(game / "DATA" / "MAINDAT.WAR", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return game;
}

// A MAINDAT.WAR with 527 slots is treated as lacking the expansion, and one with 528 slots is
// accepted.
TEST(GameDirectoryTest, ExpansionQuestionAndUnreadableData) {
    testing::TTempDir dir;
    const std::string base = GameWithSlots(dir, 527).string();
    const std::string expansion = GameWithSlots(dir, 528).string();

    TFakeUserDialogs yes;
    yes.answers = {TModalResult::mrYes};
    yes.fileAnswers = {expansion + "/WAR2.EXE"};
    // Answering Yes opens the file dialog; choosing WAR2.EXE there yields its directory, which
    // then passes the check.
    EXPECT_EQ(SearchGameDirectory(base, yes), expansion) << "Yes asks again";
    ASSERT_EQ(yes.messages.size(), 1u);
    // The message ends the line with "\r" and puts a space before "?".
    EXPECT_EQ(yes.messages[0].text, "The directory \"" + base +
                                        "/\" does not contain the expansion version of "
                                        "WarCraft.\rDo you want to select another directory ?");
    EXPECT_EQ(yes.messages[0].buttons, TMsgDlgButtons::mbYesCancel);

    TFakeUserDialogs cancel;
    cancel.answers = {TModalResult::mrCancel};
    EXPECT_EQ(SearchGameDirectory(base, cancel), "") << "Cancel gives up";

    TFakeUserDialogs missing;
    // The file dialog is cancelled, so the search gives up and returns an empty string.
    missing.fileAnswers = {std::nullopt};
    const std::string nowhere = (dir.Path() / "nowhere").string();
    EXPECT_EQ(SearchGameDirectory(nowhere, missing), "");
    EXPECT_EQ(missing.Texts(),
              (std::vector<std::string>{"Unable to read \"" + nowhere +
                                        "/DATA/MAINDAT.WAR\": No such file or directory"}));
    // The file dialog answer has already been used, so the real game directory must pass without
    // asking anything.
    EXPECT_EQ(SearchGameDirectory(testing::GameDir().string(), missing),
              testing::GameDir().string());
}

} // namespace
} // namespace tarnwick
