// The example plug-ins built with the SDK, started for real as the editor starts them, on a
// document handed over through the exchange block.
#include "editor/PlacementRules.h"
#include "plugins/PlugInBlock.h"
#include "plugins/PlugInRun.h"
#include "plugins/TarnwickInterface.h"

#include "scenario/MapData.h"
#include "support/GameData.h"
#include "support/TempDir.h"
#include "terrain/TileMatching.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

extern char** environ;

namespace tarnwick {
namespace {

class ExamplePlugInsTest : public ::testing::Test {
protected:
    std::string name = testing::UniqueName("/tarnwick-test-examples-");
    testing::TDocument doc;
    TPlacementOptions placement;
    std::uint32_t closedLParam = 0; // of the last close
    bool refuse = false;            // the host refuses the hand-back (its answer 2)
    ExamplePlugInsTest() {
        setenv("TARNWICK_PLUGIN_BLOCK", name.c_str(), 1);
        doc.NewMap(32, 0);
    }
    ~ExamplePlugInsTest() override {
        shm_unlink(name.c_str());
        unsetenv("TARNWICK_PLUGIN_BLOCK");
    }
    // Runs the program as the editor does and takes its changes back; the program's exit status.
    int Run(const char* program) {
        TTarnwickInterface host;
        const auto block =
            host.OpenInterface(static_cast<std::uint32_t>(PlugInBlockSize(*doc.map)));
        FillPlugInBlock(block, *doc.map, host.Endpoint());
        char switchText[] = "-TarnwickPlugIn";
        char* argv[] = {const_cast<char*>(program), switchText, nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0)
            return -1;
        host.AcceptOnlyFrom(child);
        for (int round = 0; round < 200; ++round) {
            host.WaitForMessage(50);
            const auto message = host.ReceiveMessage();
            if (!message)
                continue;
            bool taken = false;
            if (message->Message == WM_PLUGINCLOSED)
                closedLParam = message->LParam;
            if (message->Message == WM_PLUGINCLOSED && message->WParam != 0 && !refuse)
                taken = TakeBackPlugInBlock(block, *doc.map, doc.dialogs,
                                            (message->LParam & kPlugInOffersUnits) != 0 ? &placement
                                                                                        : nullptr);
            host.Acknowledge(message->Message != WM_PLUGINCLOSED || taken);
            if (message->Message == WM_PLUGINCLOSED)
                break;
        }
        host.CloseInterface();
        int status = -1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(ExamplePlugInsTest, MirrorMakesTheRightHalfTheMirrorImageOfTheLeft) {
    doc->PlaceTile(5, 6, 0x10, 0); // a pond with its coast on the left half
    doc->PlaceTile(6, 6, 0x10, 0);
    doc->PlaceTile(9, 12, 0xB0, 1); // a wall piece joined to the right
    doc->PlaceTile(10, 12, 0xB0, 1);
    doc->setOILM(3, 20, 0x44);
    doc->Units = {{3, 3, 94, 0x00, 0},  // player 1's start
                  {8, 20, 92, 15, 8},   // a mine on the left
                  {6, 3, 74, 0x00, 0},  // a hall: not mirrored
                  {20, 24, 92, 15, 2}}; // a mine on the right: goes
    ASSERT_EQ(Run(TARNWICK_MIRROR_PLUGIN), 0);
    const std::vector<std::tuple<int, int, int, int>> units = {
        {3, 3, 94, 0}, {8, 20, 92, 15}, {6, 3, 74, 0}, {28, 3, 94, 1}, {21, 20, 92, 15}};
    ASSERT_EQ(doc->Units.size(), units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const TPudUnit& u = doc->Units[i];
        EXPECT_EQ(std::make_tuple(int{u.x}, int{u.y}, int{u.type}, u.Player()), units[i]) << i;
    }
    EXPECT_TRUE(doc.dialogs.messages.empty());
    EXPECT_EQ(doc->getMTXM(31 - 5, 6) >> 4, 1) << "the pond";
    EXPECT_EQ(doc->getOILM(31 - 3, 20), 0x44);
    EXPECT_EQ(doc->getSQM(31 - 5, 6), doc->getSQM(5, 6));
    // Every transition and wall piece still fits its neighbours after the mirroring.
    for (std::uint16_t y = 0; y < 32; ++y)
        for (std::uint16_t x = 0; x + 1 < 32; ++x) {
            TMatchcodes left, right;
            doc->GetMatchcodes(doc->getMTXM(x, y), left);
            doc->GetMatchcodes(doc->getMTXM(static_cast<std::uint16_t>(x + 1), y), right);
            ASSERT_EQ(left.Code[4], right.Code[0]) << x << "," << y;
            ASSERT_EQ(left.Code[5], right.Code[1]) << x << "," << y;
            ASSERT_NE(doc->Terrain().Megatile(doc->getMTXM(x, y)), 0) << x << "," << y;
        }
}

TEST_F(ExamplePlugInsTest, FairStartGivesEveryPlayerTheFirstPlayersResources) {
    doc->SGLD[0] = 5000;
    doc->SLBR[0] = 3000;
    doc->SOIL[0] = 700;
    doc->SGLD[3] = 1;
    doc->SGLD[9] = 77; // not a player
    doc->DESC = {};
    ASSERT_EQ(Run(TARNWICK_FAIR_START_PLUGIN), 0);
    for (int player = 0; player < 8; ++player) {
        EXPECT_EQ(doc->SGLD[static_cast<std::size_t>(player)], 5000) << player;
        EXPECT_EQ(doc->SLBR[static_cast<std::size_t>(player)], 3000) << player;
        EXPECT_EQ(doc->SOIL[static_cast<std::size_t>(player)], 700) << player;
    }
    EXPECT_EQ(doc->SGLD[9], 77);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(doc->DESC.data())),
              "Every player starts alike.");
}

// The SDK reads the era the editor shows, refuses values out of range with a reason, and its
// close call says whether the changes were taken.
TEST_F(ExamplePlugInsTest, TheSdkReadsTheEraRefusesWrongValuesAndSaysWhatWasTaken) {
    auto description = [&] { return std::string(reinterpret_cast<const char*>(doc->DESC.data())); };
    const std::pair<int, const char*> cases[] = {
        {0, "era 0 refused 1"}, {2, "era 2 refused 1"}, {3, "era 3 refused 1"}};
    for (const auto& [era, expected] : cases) {
        doc.NewMap(32, era);
        doc->EraxPresent = era == 3; // as a new Swamp scenario
        ASSERT_EQ(Run(TARNWICK_SDK_PROBE), 0) << era;
        EXPECT_EQ(description(), expected);
    }
    // A Forest map turned into a Swamp one: the stored ERA stays 0, the era shown is 3.
    doc.NewMap(32, 0);
    doc->ChangeEra(3);
    doc->EraxPresent = true;
    ASSERT_EQ(Run(TARNWICK_SDK_PROBE), 0);
    EXPECT_EQ(description(), "era 3 refused 1");
    setenv("TARNWICK_PROBE_DISCARD", "1", 1);
    doc->DESC = {};
    EXPECT_EQ(Run(TARNWICK_SDK_PROBE), 0) << "close says nothing was taken";
    EXPECT_EQ(description(), "");
    unsetenv("TARNWICK_PROBE_DISCARD");
    // A saving close that the editor refuses is reported as not taken; no units were offered.
    refuse = true;
    EXPECT_EQ(Run(TARNWICK_SDK_PROBE), 4) << "close says the changes were taken";
    EXPECT_EQ(closedLParam, 0u) << "the probe never changed a unit";
}

// Tiles written alone through the SDK's terrain setter get the movement the editor's own
// painting gives them; the cell's other movement bits stay.
TEST_F(ExamplePlugInsTest, TheTerrainSetterGivesTilesTheEditorsMovement) {
    doc->setSQM(1, 0, static_cast<std::uint16_t>(doc->getSQM(1, 0) | 0x0100));
    setenv("TARNWICK_PROBE_TERRAIN", "80 10 220 250 30 70 b0 810", 1);
    const int status = Run(TARNWICK_SDK_PROBE);
    unsetenv("TARNWICK_PROBE_TERRAIN");
    ASSERT_EQ(status, 0);
    const std::uint16_t tiles[] = {0x80, 0x10, 0x220, 0x250, 0x30, 0x70, 0xB0, 0x810};
    for (std::uint16_t x = 0; x < 8; ++x) {
        EXPECT_EQ(doc->getMTXM(x, 0), tiles[x]);
        EXPECT_EQ(doc->getSQM(x, 0) & kMovementTileBits,
                  doc->GroupFlags(tiles[x]) & kMovementTileBits)
            << std::hex << tiles[x];
    }
    EXPECT_EQ(doc->getSQM(1, 0) & 0x0100, 0x0100);
}

TEST(PlugInProcessTest, ACommandLineOf261CharactersStartsAnd262DoNot) {
    testing::TTempDir dir;
    for (const std::size_t length : {std::size_t{261}, std::size_t{262}}) {
        // The program's path, a blank and the switch make the command line.
        std::string path = dir.Path().string() + "/";
        path += std::string(length - 1 - std::strlen(kPlugInSwitch) - path.size(), 'p');
        std::filesystem::copy_file("/bin/true", path);
        TPlugInProcess process;
        EXPECT_EQ(process.Start(path, "/unused"), length == 261) << length;
    }
}

} // namespace
} // namespace tarnwick
