// The chat console: its start, the entry on a scripted keyboard, the lines
// of peers and of this machine, and the layout of the stack.

#include "game/network/chat/gaNetworkConsole.h"

#include "core/broker/enBroker.h"
#include "core/services/enInputDevices.h"
#include "core/services/enNetTransportService.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/network/packets/gaPacketScrambler.h"
#include "game/network/packets/gaSyncPacket.h"
#include "game/network/play/gaNetworkManager.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
constexpr std::uint32_t kConsoleOwnAddress = 0x7f000501;
constexpr std::uint32_t kConsolePeerAddress = 0x7f000502;

// Keeps the listener it is given when the port is opened, so a test can hand datagrams to the
// manager directly. Sends go nowhere but report their full length, as if they had succeeded.
class gaConsoleTransport : public enNetTransport
{
public:
    int openDatagramPort(std::uint16_t, enNetListener* l) override
    {
        listener = l;
        return 0;
    }
    int sendDatagram(const char*, int length, std::uint32_t, std::uint16_t) override { return length; }
    std::uint32_t localAddress() override { return kConsoleOwnAddress; }

    enNetListener* listener = nullptr;
};

// Presses last one step; a locked keyboard answers nothing, as the game's does.
class gaConsoleKeyboard : public enKeyboard
{
public:
    bool isCharPressed(char c) override { return !locked && chars.count(c) != 0; }
    bool isSpacePressed() override { return !locked && space; }
    bool isDeletePressed() override { return !locked && del; }
    bool isBackspacePressed() override { return !locked && backspace; }
    bool isReturnPressed() override { return !locked && enter; }
    bool isEscapePressed() override { return !locked && escape; }
    void lock() override { locked = true; }
    void unlock() override { locked = false; }
    bool isLocked() override { return locked; }

    // Leaves the lock as it is: only the console or a test changes that, and several tests check
    // it after a step.
    void release()
    {
        chars.clear();
        space = del = backspace = enter = escape = false;
    }

    std::set<char> chars;
    bool space = false, del = false, backspace = false, enter = false, escape = false;
    bool locked = false;
};

class gaNetworkConsoleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Entities and broker are shared by the whole process, so whatever an earlier test left
        // there is removed first.
        enEntityManager::instance().clear();
        enBroker::instance().clear();
        // Transport and keyboard come before the manager, so that the port it opens reaches this
        // transport and addPeer finds a listener.
        enNetTransportService::instance().installTransport(&transport);
        enInputDevices::instance().setKeyboard(&keys);
        manager = std::make_unique<gaNetworkManager>();
        manager->setActive(true);
        enBroker::instance().setStringText("Settings/Player1Name", "ME");
    }
    void TearDown() override
    {
        // The console's destructor still writes to the broker and may unlock the keyboard, so the
        // entities go while both are in place.
        enEntityManager::instance().clear(); // the console first lets its entities go
        manager.reset();
        enInputDevices::instance().setKeyboard(nullptr);
        enNetTransportService::instance().installTransport(nullptr);
        enBroker::instance().clear();
    }

    // The entity holds the console, so the reference is good only as long as the holder lives.
    // Tests check the results of start straight after this call, with no step between.
    gaNetworkConsole& makeConsole()
    {
        holder = new enEntity;
        holder->setAI(0, std::make_unique<gaNetworkConsole>(manager.get()));
        return console();
    }
    gaNetworkConsole& console() const { return static_cast<gaNetworkConsole&>(*holder->getAI(0)); }
    // One step of the console with the keys pressed in it.
    void step(const std::set<char>& chars = {})
    {
        // Characters come as the argument and replace the old set; Space, Return and the other
        // special keys are set on the keyboard before the call.
        keys.chars = chars;
        console().update(*holder);
        // Ends the presses, so a key held over several steps has to be passed again in each one.
        keys.release();
    }
    // Takes one step of its own, in which the console opens but reads no key. The ASSERT ends only
    // this helper, not the test that calls it.
    void openEntry()
    {
        enBroker::instance().setBool(enName("Network/ChatRequest"), true);
        step();
        ASSERT_TRUE(console().isOpen());
    }
    // A peer named by its sync packet, as the manager hears of it.
    gaNetworkPeer& addPeer(const char* name, std::uint32_t address)
    {
        gaSyncPacket sync;
        sync.name = name;
        sync.syncState = 2;
        std::vector<std::uint8_t> packet(gaPacketHeader::kMaxPacket);
        // Cut to the length really written before scrambling, so that only the packet's own bytes
        // are scrambled and delivered.
        packet.resize(static_cast<std::size_t>(sync.write(packet)));
        gaPacketScrambler::instance().scramble(packet);
        transport.listener->onData(reinterpret_cast<const char*>(packet.data()), static_cast<int>(packet.size()), address);
        // The peer is looked up only after the manager's update, and the newest is expected at the
        // end of the list.
        manager->update();
        return manager->peer(manager->peerCount() - 1);
    }
    static std::string textOf(const enEntity* entity)
    {
        std::string text;
        if (entity == nullptr || entity->get2d() == nullptr)
            return text;
        // A text may be spread over several runs, so their codes are joined in order before the
        // comparison.
        for (const en2dRun& run : entity->get2d()->getRuns())
            for (std::uint16_t code : run.codes)
                text.push_back(static_cast<char>(code));
        return text;
    }
    // The screen line a text stands on, down from the top (its part's place counts up from the bottom).
    static float yOf(const enEntity* entity) { return 480.0f - entity->get2d()->matrix.position().y; }

    gaConsoleTransport transport;
    gaConsoleKeyboard keys;
    std::unique_ptr<gaNetworkManager> manager;
    enEntity* holder = nullptr;
};

TEST_F(gaNetworkConsoleTest, WithTheManagerInactiveTheConsoleEndsAtStart)
{
    manager->setActive(false);
    makeConsole();
    EXPECT_TRUE(holder->isKilled());
    EXPECT_EQ(console().textEntity(), nullptr);
}

TEST_F(gaNetworkConsoleTest, StartNamesTheEntityAndForgetsOldMessages)
{
    gaNetworkPeer& peer = addPeer("ALEX", kConsolePeerAddress);
    // The message is flagged before the console exists; start has to clear the flag, or the first
    // step would show it as a new line.
    peer.setMessage("old news");
    // A lock flag left over from before must also be cleared by start.
    enBroker::instance().setBool(enName("Keyboard/Locked"), true);
    makeConsole();
    EXPECT_FALSE(holder->isKilled());
    EXPECT_EQ(holder->getName(), enName("ChatConsole"));
    ASSERT_NE(console().textEntity(), nullptr);
    EXPECT_EQ(console().textEntity()->getName(), enName("NetConsole"));
    ASSERT_NE(console().backgroundEntity(), nullptr);
    EXPECT_EQ(console().backgroundEntity()->getName(), enName("NetConsoleBackground"));
    EXPECT_EQ(console().backgroundEntity()->getDrawPriority(), 1);
    EXPECT_FALSE(enBroker::instance().getBool(enName("Keyboard/Locked")));
    EXPECT_FALSE(peer.messageFlag);
    step();
    EXPECT_TRUE(console().lines().empty());
}

TEST_F(gaNetworkConsoleTest, TheRequestOpensTheEntryOnlyWhileNoOneHoldsTheKeyboard)
{
    makeConsole();
    keys.locked = true; // another reader holds it
    enBroker::instance().setBool(enName("Network/ChatRequest"), true);
    // The request stays in the broker while the keyboard is held elsewhere, so it is not lost and
    // takes effect in the first step after the release.
    step({'A'});
    EXPECT_FALSE(console().isOpen());
    EXPECT_TRUE(enBroker::instance().getBool(enName("Network/ChatRequest")));

    keys.locked = false;
    step({'A'});
    EXPECT_TRUE(console().isOpen());
    EXPECT_FALSE(enBroker::instance().getBool(enName("Network/ChatRequest")));
    EXPECT_EQ(console().typed(), "") << "keys count from the next step";
    step({'B'});
    EXPECT_EQ(console().typed(), "B");
    EXPECT_TRUE(keys.isLocked()) << "other readers see no keys";
    EXPECT_TRUE(enBroker::instance().getBool(enName("Keyboard/Locked")));
    // Set without a step, to ask the keyboard as another reader would: the key is down, but the
    // lock hides it.
    keys.chars = {'C'};
    EXPECT_FALSE(keys.isCharPressed('C'));
}

TEST_F(gaNetworkConsoleTest, TypingTakesEightyCharactersAndGuardsEachKeyForSixSteps)
{
    makeConsole();
    openEntry();
    // The first press leaves the guard at 5, the five steps of the loop bring it to 0, and the
    // press after them is taken.
    step({'A'});
    for (int s = 1; s <= 5; ++s)
        step({'A'});
    EXPECT_EQ(console().typed(), "A") << "the same key within 6 steps";
    step({'A'});
    EXPECT_EQ(console().typed(), "AA");
    // Two keys with separate guards; Space has the lower code and so comes first in the text.
    keys.space = true;
    step({'7'});
    EXPECT_EQ(console().typed(), "AA 7") << "one step, several keys";
    keys.backspace = true;
    step();
    EXPECT_EQ(console().typed(), "AA ");

    const std::string letters = "BCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The next letter is picked by the length so far, and 35 different keys pass before one comes
    // round again, so no guard blocks a step and each adds one character. A is left out because it
    // was pressed just before.
    while (console().typed().size() < 80)
        step({letters[console().typed().size() % letters.size()]});
    const std::string full = console().typed();
    // Q was last typed at length 50, 30 steps back, so only the limit of 80 can refuse it here.
    step({'Q'}); // a key unguarded all along
    EXPECT_EQ(console().typed(), full) << "the 81st character";
}

TEST_F(gaNetworkConsoleTest, ReturnSendsWhatWasTypedAndEscapeDropsIt)
{
    makeConsole();
    openEntry();
    // Return on an empty entry closes it like a normal one, but gives no line and sends nothing.
    keys.enter = true;
    step();
    EXPECT_FALSE(console().isOpen()) << "Return with nothing typed";
    EXPECT_TRUE(console().lines().empty());
    EXPECT_EQ(manager->chatResends(), 0);
    EXPECT_FALSE(keys.isLocked());
    EXPECT_FALSE(enBroker::instance().getBool(enName("Keyboard/Locked")));

    openEntry();
    step({'H'});
    step({'I'});
    // The typed text must be gone as well, or it would stand in the entry at the next opening.
    keys.escape = true;
    step();
    EXPECT_FALSE(console().isOpen());
    EXPECT_EQ(console().typed(), "");
    EXPECT_EQ(manager->chatResends(), 0);
    EXPECT_FALSE(keys.isLocked());

    openEntry();
    step({'G'});
    step({'O'});
    keys.enter = true;
    step();
    EXPECT_FALSE(console().isOpen());
    EXPECT_EQ(manager->chatLine(), "GO");
    // A line passed to the manager sets its count to 5, so the zeros above show that nothing was
    // handed over.
    EXPECT_EQ(manager->chatResends(), 5);
    ASSERT_EQ(console().lines().size(), 1u);
    EXPECT_EQ(textOf(console().lines()[0].entity.get()), "[ME] GO");
}

TEST_F(gaNetworkConsoleTest, LinesStackNewestOnTopAboveARisingBackground)
{
    makeConsole();
    gaNetworkPeer& alex = addPeer("ALEX", kConsolePeerAddress);
    gaNetworkPeer& bea = addPeer("BEA", kConsolePeerAddress + 1);
    step();
    EXPECT_EQ(console().currentHeight(), 474) << "no lines: the border alone";
    // Each message gets its own step, which fixes the order of the stack: ALEX, then BEA, then the
    // typed line.
    alex.setMessage("has connection problems");
    step();
    bea.setMessage("has continuing connection problems");
    step();
    openEntry();
    step({'O'});
    step({'K'});
    keys.enter = true;
    step();

    ASSERT_EQ(console().lines().size(), 3u);
    const enEntity* newest = console().lines()[0].entity.get();
    const enEntity* middle = console().lines()[1].entity.get();
    const enEntity* oldest = console().lines()[2].entity.get();
    EXPECT_EQ(textOf(newest), "[ME] OK");
    EXPECT_EQ(textOf(middle), "[BEA] has continuing connection problems");
    EXPECT_EQ(textOf(oldest), "[ALEX] has connection problems");
    // No slide has to be waited for: with two lines and the open entry the height was 480 - 24 -
    // 18 = 438, and three lines with the entry closed give the same.
    EXPECT_EQ(console().currentHeight(), 480 - 3 * 12 - 6);
    EXPECT_EQ(console().backgroundEntity()->get3d().transform.position().y, 438.0f);
    // The lines start 6 under the background's top edge, at 438 + 6 = 444, and follow 12 apart.
    EXPECT_EQ(yOf(newest), 444.0f);
    EXPECT_EQ(yOf(middle), 456.0f);
    EXPECT_EQ(yOf(oldest), 468.0f);

    openEntry(); // the entry's line lifts the stack
    // The background rises to 426 in the opening step itself. The entry then stands at 432 and the
    // newest line at 444, where it was before, so the entry's room is gained above the lines.
    EXPECT_EQ(console().currentHeight(), 480 - 3 * 12 - 18);
    EXPECT_EQ(yOf(console().textEntity()), 480.0f - 3 * 12 - 18 + 6);
    EXPECT_EQ(yOf(newest), 480.0f - 3 * 12 - 18 + 6 + 12);
    keys.escape = true;
    step();
}

TEST_F(gaNetworkConsoleTest, LinesLive150StepsAndGoAtTheBottomEdge)
{
    makeConsole();
    gaNetworkPeer& alex = addPeer("ALEX", kConsolePeerAddress);
    alex.setMessage("has connection problems");
    step();
    ASSERT_EQ(console().lines().size(), 1u);
    // Kept as a plain pointer, because the line has left the deque by the time the entity is
    // checked. The steps here update the console directly and do not tick the entity manager.
    const enEntity* line = console().lines()[0].entity.get();
    // The step above was the first of the line's life, so 149 more make 150 and leave its lifetime
    // at 0, which still counts for the height.
    for (int s = 1; s < 150; ++s)
        step();
    EXPECT_EQ(console().targetHeight(), 480 - 12 - 6) << "alive for 150 steps";
    step();
    EXPECT_EQ(console().targetHeight(), 474);
    int steps = 0;
    // The bound ends the loop if a line never leaves, so the test fails instead of hanging.
    while (!console().lines().empty() && steps < 100)
    {
        step();
        ++steps;
    }
    // 12 screen lines at one a step, the first in the step it expired.
    EXPECT_EQ(steps, 11) << "slides until it reaches 480";
    EXPECT_TRUE(line->isKilled());
}
TEST_F(gaNetworkConsoleTest, AConsoleEndedWhileOpenGivesTheKeyboardBack)
{
    makeConsole();
    openEntry();
    step({'A'});
    // Makes sure the console really holds the lock, or the checks after its end would prove
    // nothing.
    ASSERT_TRUE(keys.isLocked());
    enEntity* text = console().textEntity();
    ASSERT_NE(text, nullptr);
    holder->kill(); // as the race finish ends the chat console
    // Two ticks, because the console kills its own entities only in its destructor, after the
    // holder has been let go.
    enEntityManager::instance().tick();
    enEntityManager::instance().tick();
    EXPECT_FALSE(keys.isLocked());
    EXPECT_FALSE(enBroker::instance().getBool(enName("Keyboard/Locked")));
    EXPECT_EQ(enEntityManager::instance().findEntity(enName("NetConsole")), nullptr) << "its entities went with it";
}
} // namespace
