// The exchange block between the editor and a plug-in program: creating and releasing it, a
// second host, a block left behind by a host that died, and a whole run with a plug-in process.
#include "plugins/TarnwickInterface.h"

#include "platform/BinaryFile.h"
#include "plugins/PlugInBlock.h"
#include "scenario/MapData.h"
#include "support/GameData.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tarnwick {
namespace {

class TarnwickInterfaceTest : public ::testing::Test {
protected:
    std::string name = testing::UniqueName("/tarnwick-test-block-");
    TarnwickInterfaceTest() { setenv("TARNWICK_PLUGIN_BLOCK", name.c_str(), 1); }
    ~TarnwickInterfaceTest() override {
        shm_unlink(name.c_str());
        unsetenv("TARNWICK_PLUGIN_BLOCK");
    }
    bool BlockExists() const {
        const int fd = shm_open(name.c_str(), O_RDONLY, 0);
        if (fd >= 0)
            close(fd);
        return fd >= 0;
    }
    // Waits for the next message of a plug-in.
    static std::optional<TPlugInMessage> Wait(TTarnwickInterface& host) {
        for (int round = 0; round < 100; ++round) {
            host.WaitForMessage(100);
            if (auto message = host.ReceiveMessage())
                return message;
        }
        return std::nullopt;
    }
};

TEST_F(TarnwickInterfaceTest, TheHostMakesAZeroedBlockWithItsEndpointAndReleasesIt) {
    TTarnwickInterface host;
    EXPECT_TRUE(host.IsHost());
    const auto block = host.OpenInterface(block::kFixedSize + 10);
    ASSERT_EQ(block.size(), block::kFixedSize + 10);
    EXPECT_EQ(GetU32(block.data()), host.Endpoint());
    EXPECT_NE(host.Endpoint() & 0xFFFF, 0u);
    EXPECT_EQ(block[block::kUnitNames + 9], 0);
    EXPECT_TRUE(BlockExists());
    host.CloseInterface();
    EXPECT_FALSE(host.IsOpen());
    EXPECT_FALSE(BlockExists());
    host.CloseInterface(); // twice: nothing
    EXPECT_THROW(host.OpenInterface(100), ETarnwickInterfaceError) << "smaller than the layout";
    EXPECT_FALSE(BlockExists());
}

TEST_F(TarnwickInterfaceTest, ASecondHostWaitsUntilTheFirstIsDone) {
    TTarnwickInterface first, second;
    first.OpenInterface(block::kFixedSize);
    try {
        second.OpenInterface(block::kFixedSize);
        FAIL() << "opened twice";
    } catch (const ETarnwickInterfaceError& error) {
        EXPECT_STREQ(error.what(), "PlugIn Interface already in use.");
    }
    EXPECT_TRUE(first.IsOpen()) << "the first run goes on";
    EXPECT_FALSE(first.ReceiveMessage()) << "the probe is no message";
    first.CloseInterface();
    EXPECT_NO_THROW(second.OpenInterface(block::kFixedSize));
}

// Users of one machine never meet: each has a block of their own, and a block another user left
// under one's name (planted, or from a crash) does not stop a run. Needs root to be another user.
TEST(TarnwickInterfaceUsersTest, EachUserHasABlockOfTheirOwn) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user";
    unsetenv(kPlugInBlockVariable);
    const std::string mine = std::string(kPlugInBlockName) + ".0";
    const pid_t planter = fork();
    if (planter == 0) {
        if (setuid(65534) != 0)
            _exit(1);
        // The user's name, and the name of this run the host could take instead by its id.
        const int fd = shm_open(mine.c_str(), O_RDWR | O_CREAT, 0666);
        const std::string byId = mine + "." + std::to_string(getppid());
        const int second = shm_open(byId.c_str(), O_RDWR | O_CREAT, 0666);
        _exit(fd >= 0 && second >= 0 && ftruncate(fd, 64) == 0 ? 0 : 2);
    }
    int status = -1;
    waitpid(planter, &status, 0);
    ASSERT_EQ(status, 0) << "the other user could not plant a block";
    TTarnwickInterface host;
    EXPECT_NO_THROW(host.OpenInterface(block::kFixedSize)) << "the planted block stops nothing";
    EXPECT_NE(host.Name(), mine);
    // The other user runs a plug-in of their own meanwhile.
    const pid_t other = fork();
    if (other == 0) {
        if (setuid(65534) != 0)
            _exit(1);
        shm_unlink((std::string(kPlugInBlockName) + ".65534").c_str());
        TTarnwickInterface theirs;
        try {
            theirs.OpenInterface(block::kFixedSize);
        } catch (...) {
            _exit(3);
        }
        const bool own = theirs.Name() == std::string(kPlugInBlockName) + ".65534";
        theirs.CloseInterface(); // _exit runs no destructor
        _exit(own ? 0 : 4);
    }
    waitpid(other, &status, 0);
    EXPECT_EQ(status, 0);
    host.CloseInterface();
    shm_unlink(mine.c_str());
    shm_unlink((mine + "." + std::to_string(getpid())).c_str());
}

TEST_F(TarnwickInterfaceTest, ABlockWhoseHostDiedIsMadeAnew) {
    for (std::uint32_t endpoint : {0u, 0x5EADBEEFu}) {
        const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        std::uint8_t bytes[4] = {
            static_cast<std::uint8_t>(endpoint), static_cast<std::uint8_t>(endpoint >> 8),
            static_cast<std::uint8_t>(endpoint >> 16), static_cast<std::uint8_t>(endpoint >> 24)};
        ASSERT_EQ(pwrite(fd, bytes, 4, 0), 4);
        close(fd);
        TTarnwickInterface host;
        const auto block = host.OpenInterface(block::kFixedSize);
        EXPECT_EQ(GetU32(block.data()), host.Endpoint()) << std::hex << endpoint;
    }
}

TEST_F(TarnwickInterfaceTest, APlugInWithoutAHostIsRefused) {
    try {
        TTarnwickInterface::OpenFromPlugIn();
        FAIL() << "opened without a block";
    } catch (const ETarnwickInterfaceError& error) {
        EXPECT_STREQ(error.what(), "No PlugIn Interface is open.");
    }
}

// A plug-in process opens the block, changes the description and a cell, and closes with its
// changes; the host takes them back while the plug-in waits.
TEST_F(TarnwickInterfaceTest, AWholeRunWithAPlugInProcess) {
    testing::TDocument doc;
    doc->NewMap(32, 0);
    TTarnwickInterface host;
    const auto block = host.OpenInterface(static_cast<std::uint32_t>(PlugInBlockSize(*doc.map)));
    FillPlugInBlock(block, *doc.map, host.Endpoint());
    const pid_t child = fork();
    host.AcceptOnlyFrom(child);
    if (child == 0) {
        int status = 0;
        try {
            TTarnwickInterface plugIn = TTarnwickInterface::OpenFromPlugIn();
            status |= plugIn.IsHost() ? 1 : 0;
            try {
                plugIn.OpenInterface(10);
                status |= 2;
            } catch (const ETarnwickInterfaceError& error) {
                status |=
                    std::string(error.what()) == "A PlugIn is not authorized to call this function."
                        ? 0
                        : 4;
            }
            plugIn.Header()[block::kDesc - 4] = 'P';
            plugIn.Block()[block::kMtxm] = 0x10; // cell (0, 0)
            plugIn.Block()[block::kMtxm + 1] = 0;
            plugIn.CloseFromPlugIn(true);
        } catch (...) {
            status |= 8;
        }
        _exit(status);
    }
    const auto started = Wait(host);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->Message, WM_PLUGINSTARTED);
    host.Acknowledge();
    const auto closed = Wait(host);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->Message, WM_PLUGINCLOSED);
    EXPECT_EQ(closed->WParam, 1u);
    EXPECT_TRUE(TakeBackPlugInBlock(block, *doc.map, doc.dialogs));
    host.Acknowledge();
    host.CloseInterface();
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(doc->DESC[0], 'P');
    EXPECT_EQ(doc->getMTXM(0, 0), 0x10);
}

} // namespace
} // namespace tarnwick
