// The socket stand-in's own rules: the dotted address form, the library's
// version check and refusal, and the wait's wake-up and its 64-socket limit.
// The sockets themselves are driven by the transport's tests.

#include "platform/winsock/Socket.h"
#include "platform/winsock/SocketLibrary.h"
#include "platform/winsock/WaitSet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace winsock {
namespace {

TEST(Socket, DottedAddressesAreFourDecimalNumbers)
{
    struct Case {
        const char* text;
        bool taken;
        std::uint32_t address;
    };
    const Case cases[] = {
        {"192.168.0.10", true, 0xC0A8000Au},
        {"0.0.0.0", true, 0},
        {"255.255.255.255", true, 0xFFFFFFFFu},
        {"127.0.0.256", false, 0},
        {"10.1.2", false, 0},  // the old short forms are names, not addresses
        {"0x7f.0.0.1", false, 0},
        {"lobby.invalid", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint32_t address = 0;
        EXPECT_EQ(c.taken, parseDottedAddress(c.text, address));
        EXPECT_EQ(c.address, address);
    }
    std::uint32_t untouched = 7;
    EXPECT_FALSE(parseDottedAddress(nullptr, untouched));
    EXPECT_EQ(7u, untouched);
}

TEST(SocketLibrary, ServesVersionsUpToTwoTwoUnlessRefused)
{
    EXPECT_TRUE(startup(2, 2));
    EXPECT_TRUE(startup(1, 1));
    EXPECT_FALSE(startup(2, 3));
    EXPECT_FALSE(startup(3, 0));
    EXPECT_FALSE(startup(0, 9));
    refuseStartup(true);
    EXPECT_FALSE(startup(2, 2));
    refuseStartup(false);
    EXPECT_TRUE(startup(2, 2));
    cleanup();
}

TEST(WaitSet, WakeUpEndsAWaitFromAnotherThreadUntilCleared)
{
    WakeUp wakeUp;
    ASSERT_TRUE(wakeUp.valid());
    std::atomic<bool> waiting{false};
    std::thread other([&] {
        while (!waiting)
            std::this_thread::yield();
        wakeUp.signal();
    });
    WaitSet set;
    set.setWakeUp(wakeUp);
    waiting = true;
    EXPECT_EQ(1, set.wait());
    EXPECT_TRUE(set.woken());
    other.join();
    wakeUp.clear();

    // Cleared, it no longer wakes; a socket that is ready does.
    const int socket = openDatagramSocket();
    ASSERT_NE(noSocket, socket);
    WaitSet again;
    const int slot = again.add(socket);
    again.setWakeUp(wakeUp);
    ASSERT_TRUE(bindSocket(socket, 0x7F000001u, 0));
    closeSocket(socket);
    EXPECT_EQ(1, again.wait()) << "a closed socket is reported at once";
    EXPECT_FALSE(again.woken());
    EXPECT_TRUE(again.invalid(slot));
}

TEST(WaitSet, HoldsAtMostSixtyFourSockets)
{
    WaitSet set;
    for (int i = 0; i < WaitSet::maxSockets; ++i)
        EXPECT_EQ(i, set.add(100 + i));
    EXPECT_TRUE(set.full());
    EXPECT_EQ(-1, set.add(200));
    EXPECT_EQ(WaitSet::maxSockets, set.count());
    EXPECT_EQ(163, set.socketAt(63));
    EXPECT_EQ(-1, set.socketAt(64));
}

}  // namespace
}  // namespace winsock
