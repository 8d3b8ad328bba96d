// The rules of the plug-in configuration dialog on the plug-in list.
#include "plugins/PlugInConfiguration.h"

#include "platform/IniFile.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// plugIns is declared before config, so it is constructed before config is built on it; swapping
// the two declarations would hand config an unbuilt manager.
class PlugInConfigurationTest : public ::testing::Test {
protected:
    TPlugInManager plugIns;
    TPlugInConfiguration config{plugIns};
    PlugInConfigurationTest() {
        // A settings file that does not exist loads only the predefined entries.
        TIniFile empty("/nonexistent/tarnwick-test.ini");
        plugIns.LoadFromSettings(empty); // the two predefined entries
        plugIns.AddPlugIn({"Mirror", "me", "flips", "/opt/mirror", false});
    }
};

TEST_F(PlugInConfigurationTest, CommitStoresRenamesInPlaceAndRefusesClashes) {
    EXPECT_EQ(config.Commit({"x", "", "", ""}), "") << "nothing current: nothing stored";
    config.Select("Mirror");
    // A name that is empty is refused before anything is stored.
    EXPECT_EQ(config.Commit({"", "me", "flips", "/opt/mirror"}), "Please enter a name.");
    EXPECT_EQ(config.Commit({"udtaed", "", "", ""}), "PlugIn with same name already exists.");
    // The clash check ignores letter case and counts the entry's own name, so even the current
    // entry cannot be renamed by case alone.
    EXPECT_EQ(config.Commit({"MIRROR", "", "", ""}), "PlugIn with same name already exists.")
        << "its own name in other letter case";
    // A rename keeps the entry in its place, third in the list.
    EXPECT_EQ(config.Commit({"Mirror 2", "you", "turns", "/opt/m2"}), "");
    EXPECT_EQ(config.Current(), "Mirror 2");
    EXPECT_EQ(config.Names(), (std::vector<std::string>{"War2Unit", "UDTAed", "Mirror 2"}));
    const TPlugInFields fields = config.FieldsOf("Mirror 2");
    EXPECT_EQ(fields.Author, "you");
    EXPECT_EQ(fields.Path, "/opt/m2");
    // A predefined entry keeps being predefined; its path may change.
    config.Select("UDTAed");
    const TPlugInFields udtaed = config.FieldsOf("UDTAed");
    // Committing a predefined entry under its unchanged name is not a clash, unlike the case
    // change above.
    EXPECT_EQ(config.Commit({udtaed.Name, udtaed.Author, udtaed.Note, "/opt/udtaed"}), "");
    EXPECT_TRUE(config.IsPredefined("UDTAed"));
    EXPECT_EQ(config.FieldsOf("UDTAed").Path, "/opt/udtaed");
}

TEST_F(PlugInConfigurationTest, NewTakesTheSmallestFreeNumberAndDeleteSparesPredefined) {
    plugIns.AddPlugIn({"new 1", "", "", "", false});
    plugIns.AddPlugIn({"new 3", "", "", "", false});
    // With new 1 and new 3 taken, AddNew picks the gap at 2 and appends the new entry to the list.
    EXPECT_EQ(config.AddNew(), "new 2");
    EXPECT_EQ(config.Names().back(), "new 2");
    config.Select("War2Unit");
    // Deleting a predefined entry leaves it in the list but still clears the selection.
    config.DeleteCurrent();
    EXPECT_TRUE(plugIns.FindPlugIn("War2Unit") != nullptr);
    EXPECT_EQ(config.Current(), "");
    config.Select("new 1");
    config.DeleteCurrent();
    EXPECT_TRUE(plugIns.FindPlugIn("new 1") == nullptr);
}

} // namespace
} // namespace tarnwick
