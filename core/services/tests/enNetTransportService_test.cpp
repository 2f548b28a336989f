// The transport holder: the do-nothing transport's answers, installation,
// and the ways back to the default, including a transport that is deleted
// while installed.

#include "core/services/enNetTransportService.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Its answers differ from the do-nothing transport's -1, 0 and 0.0, so a result shows which
// transport took the call.
class LoopbackTransport : public enNetTransport
{
public:
    int sendDatagram(const char*, int length, std::uint32_t, std::uint16_t) override
    {
        return length;
    }
    std::uint32_t localAddress() override { return 0x7F000001u; }
    float clockB() override { return 2.5f; }
};

class enNetTransportServiceTest : public testing::Test
{
protected:
    // Null brings the do-nothing transport back into the shared holder, so the next test starts
    // from the default.
    void TearDown() override { service.installTransport(nullptr); }
    enNetTransportService& service = enNetTransportService::instance();
};

void expectDoNothingTransport(enNetTransport& transport)
{
    const char data[4] = {1, 2, 3, 4};
    EXPECT_EQ(-1, transport.sendDatagram(data, 4, 0x7F000001u, 22222));
    EXPECT_EQ(-1, transport.broadcastDatagram(data, 4, 22222));
    EXPECT_EQ(-1, transport.sendStream(data, 4, 3));
    EXPECT_FALSE(transport.connectStream(0x7F000001u, 80, nullptr));
    EXPECT_EQ(-1, transport.openDatagramPort(22222, nullptr));
    EXPECT_EQ(-1, transport.listenStream(22222, nullptr));
    EXPECT_FALSE(transport.resolveHost("lobby", nullptr));
    EXPECT_EQ(0u, transport.localAddress());
    EXPECT_EQ(nullptr, transport.localHostName());
    // The text placed here must survive: the do-nothing transport reports 0 characters written and
    // does not even store a terminator.
    char buffer[16] = "untouched";
    EXPECT_EQ(0, transport.formatAddress(0x7F000001u, buffer, sizeof buffer));
    EXPECT_STREQ("untouched", buffer);
    transport.closeConnection(3);
    transport.closeSocket(3);
    transport.restartClockA();
    transport.restartClockB();
    // Still 0 after the restarts, as the do-nothing transport measures no time.
    EXPECT_EQ(0.0f, transport.clockA());
    EXPECT_EQ(0.0f, transport.clockB());
}

TEST_F(enNetTransportServiceTest, AnswersAsTheDoNothingTransportBeforeInstallation)
{
    expectDoNothingTransport(service.getTransport());
}

TEST_F(enNetTransportServiceTest, InstalledTransportReceivesTheCalls)
{
    LoopbackTransport transport;
    service.installTransport(&transport);
    // The length 4 comes back as the bytes sent, where the default would answer -1.
    EXPECT_EQ(4, service.getTransport().sendDatagram("abcd", 4, 1, 2));
    EXPECT_EQ(0x7F000001u, service.getTransport().localAddress());
    EXPECT_EQ(2.5f, service.getTransport().clockB());
}

TEST_F(enNetTransportServiceTest, RemovingTheCurrentTransportRestoresTheDefault)
{
    LoopbackTransport current, other;
    service.installTransport(&current);
    service.removeTransport(&other); // not current: nothing changes
    EXPECT_EQ(&current, &service.getTransport());
    service.removeTransport(&current);
    expectDoNothingTransport(service.getTransport());
}

TEST_F(enNetTransportServiceTest, DeletingTheInstalledTransportNeverLeavesItInTheHolder)
{
    auto transport = std::make_unique<LoopbackTransport>();
    service.installTransport(transport.get());
    // The base class destructor calls forget, which compares addresses and puts the do-nothing
    // transport back; no removeTransport call is needed here.
    transport.reset(); // as the socket layer's shutdown deletes it
    expectDoNothingTransport(service.getTransport());
}

TEST_F(enNetTransportServiceTest, DeletingAnotherTransportKeepsTheCurrentOne)
{
    LoopbackTransport current;
    service.installTransport(&current);
    auto stray = std::make_unique<LoopbackTransport>();
    // The same destructor runs for a transport that was not installed; its address differs from
    // the current one, so the holder is left alone. The current transport leaves the holder itself
    // when the test body ends, before TearDown.
    stray.reset();
    EXPECT_EQ(&current, &service.getTransport());
}

} // namespace
