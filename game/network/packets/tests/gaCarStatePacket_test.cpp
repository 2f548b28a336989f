// The car packets: car states, full and compressed, with each optional block,
// and finished cars with and without a chat line, as round trips; how each
// quantised value goes and comes back (saturating where it leaves its type);
// which blocks the sender chooses; and hostile packets that are dropped.

#include "game/network/packets/gaCarStatePacket.h"

#include "game/network/packets/gaFinishedCarPacket.h"
#include "game/network/packets/gaPacketHeader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// 2 + 2 + 1 + 12 bytes come to 17, where the orientation starts; its four floats add 16.
constexpr std::size_t kControlsFull = 33;       // header, flags, sequence, position, 4 floats
// The same 17 bytes, then 8 for the orientation as shorts; the position stays three floats in both
// forms.
constexpr std::size_t kControlsCompressed = 25; // ... 4 shorts

// Writes into a buffer of the largest packet size and keeps only the reported length. A length of
// 0 gives an empty vector, so a test should rule that out before it indexes the bytes.
template <class Packet>
Bytes written(const Packet& packet)
{
    std::array<std::uint8_t, gaPacketHeader::kMaxPacket> buffer{};
    const int length = packet.write(buffer);
    return Bytes(buffer.begin(), buffer.begin() + length);
}

// The flags are big-endian after the two header bytes: 0x01 then 0x80 reads as 0x0180.
std::uint16_t flagsOf(const Bytes& bytes)
{
    return static_cast<std::uint16_t>(bytes[2] << 8 | bytes[3]);
}

// Big-endian and signed: bytes 0xFF and 0xF1 give -15.
std::int16_t shortAt(const Bytes& bytes, std::size_t at)
{
    return static_cast<std::int16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// A car in motion whose every value survives either encoding exactly.
gaCarStatePacket movingCar()
{
    gaCarStatePacket car;
    car.sequence = 40;
    car.fire = true;
    car.gear = 5;
    car.position = {120.5f, -3.25f, 4096.0f};
    car.orientation = {0.5f, 0.5f, -0.5f, 0.5f};
    // Controls that are whole bytes of value x 126.
    car.steering = -0.5f;
    // 0.5 x 126 is exactly 63, so the byte loses nothing; it is also short of full, so the
    // accelerator and brake each get a byte instead of a flag.
    car.accelerator = 0.5f;
    car.brake = 0.5f;
    car.handbrake = 0.0f;
    // The components need different scales to fit a short: -250.5 goes as -25050 in hundredths,
    // while 40000 goes as 4000 in tens.
    car.linearMomentum = {4000.0f, -250.5f, 40000.0f};
    // 12.5 would lose its half as a whole number but survives as 125 tenths, and -300 still fits
    // as -3000.
    car.angularMomentum = {12.5f, -300.0f, 0.0f};
    // Whole numbers within a signed byte, up to its end at 127, so cutting to a byte changes none
    // of them.
    car.wheelSpin = {31.0f, -31.0f, 0.0f, 127.0f};
    car.engineSpeed = 420.5f;
    return car;
}

// What a reader gives for what was written: the controls' presence and the flags.
void expectSameCar(const gaCarStatePacket& sent, const gaCarStatePacket& read)
{
    EXPECT_EQ(sent.compressed, read.compressed);
    EXPECT_EQ(sent.hasMomentum, read.hasMomentum);
    EXPECT_EQ(sent.hasWheels, read.hasWheels);
    EXPECT_EQ(sent.hasEngineSpeed, read.hasEngineSpeed);
    EXPECT_EQ(sent.hasContact, read.hasContact);
    EXPECT_EQ(sent.hasChat, read.hasChat);
    EXPECT_EQ(sent.sequence, read.sequence);
    EXPECT_EQ(sent.fire, read.fire);
    EXPECT_EQ(sent.gear, read.gear);
    // Exact comparison holds in both forms, because the position is always sent as floats.
    EXPECT_EQ(sent.position.x, read.position.x);
    EXPECT_EQ(sent.position.y, read.position.y);
    EXPECT_EQ(sent.position.z, read.position.z);
    EXPECT_FLOAT_EQ(sent.orientation.w, read.orientation.w);
    EXPECT_FLOAT_EQ(sent.orientation.x, read.orientation.x);
    EXPECT_FLOAT_EQ(sent.orientation.y, read.orientation.y);
    EXPECT_FLOAT_EQ(sent.orientation.z, read.orientation.z);
    // Looked at only in the car that was read: these say which controls the packet supplied, and
    // the sender's pedal rules supply all four, by a byte or by a flag.
    EXPECT_TRUE(read.hasSteering && read.hasAccelerator && read.hasBrake && read.hasHandbrake);
    EXPECT_FLOAT_EQ(sent.steering, read.steering);
    EXPECT_FLOAT_EQ(sent.accelerator, read.accelerator);
    EXPECT_FLOAT_EQ(sent.brake, read.brake);
    EXPECT_FLOAT_EQ(sent.handbrake, read.handbrake);
    // The sent car keeps its momentum even when the block is switched off, so the values are
    // compared only when they really travelled. The blocks below follow the same rule.
    if (sent.hasMomentum)
    {
        EXPECT_FLOAT_EQ(sent.linearMomentum.x, read.linearMomentum.x);
        EXPECT_FLOAT_EQ(sent.linearMomentum.y, read.linearMomentum.y);
        EXPECT_FLOAT_EQ(sent.linearMomentum.z, read.linearMomentum.z);
        EXPECT_FLOAT_EQ(sent.angularMomentum.x, read.angularMomentum.x);
        EXPECT_FLOAT_EQ(sent.angularMomentum.y, read.angularMomentum.y);
        EXPECT_FLOAT_EQ(sent.angularMomentum.z, read.angularMomentum.z);
    }
    if (sent.hasWheels)
    {
        EXPECT_EQ(sent.wheelSpin, read.wheelSpin);
    }
    if (sent.hasEngineSpeed)
    {
        EXPECT_FLOAT_EQ(sent.engineSpeed, read.engineSpeed);
    }
    if (sent.hasContact)
    {
        // The sent car already holds the halved velocities, since `setContact` halves them, so
        // they equal what is read.
        EXPECT_EQ(sent.contactCar, read.contactCar);
        EXPECT_EQ(sent.contactVelocity.y, read.contactVelocity.y);
        EXPECT_EQ(sent.contactAngularVelocity.z, read.contactAngularVelocity.z);
    }
    if (sent.hasChat)
    {
        EXPECT_EQ(sent.chat, read.chat);
    }
}

// Sends the same car through both forms, with each optional block alone in the compressed form and
// all of them together in both. A block that is switched on by mistake or read at the wrong place
// shows up as a differing flag or value.
TEST(gaCarStatePacket, FullAndCompressedWithEachBlockComeBack)
{
    struct Case
    {
        const char* edge;
        bool compressed;
        bool momentum, wheels, engine, contact, chat;
    };
    const Case cases[] = {
        {"full, every block", false, true, true, true, true, true},
        {"full, no block", false, false, false, false, false, false},
        {"compressed, no block", true, false, false, false, false, false},
        {"compressed, momentum", true, true, false, false, false, false},
        {"compressed, wheels", true, false, true, false, false, false},
        {"compressed, engine speed", true, false, false, true, false, false},
        {"compressed, contact", true, false, false, false, true, false},
        {"compressed, chat line", true, false, false, false, false, true},
        {"compressed, every block", true, true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        gaCarStatePacket car = movingCar();
        car.compressed = c.compressed;
        car.hasMomentum = c.momentum;
        car.hasWheels = c.wheels;
        car.hasEngineSpeed = c.engine;
        // This call also turns the contact block on, so there is no flag to set beside it as there
        // is for the others.
        if (c.contact)
            car.setContact(6, {1.0f, 8.0f, -2.0f}, {0.25f, -1.0f, 3.0f});
        car.hasChat = c.chat;
        // Filled in even when no chat line is sent, so the chat flag alone decides whether it goes
        // out.
        car.chat = {81, "see you at the line"};
        const Bytes bytes = written(car);
        ASSERT_FALSE(bytes.empty());
        // A chat line changes the packet's type from 7 to 8; the fire flag adds 0x20, which makes
        // 0x27 or 0x28.
        EXPECT_EQ(c.chat ? 0x28 : 0x27, bytes[0]) << "type and fire flag";
        const std::optional<gaCarStatePacket> read = gaCarStatePacket::read(bytes);
        ASSERT_TRUE(read.has_value());
        expectSameCar(car, *read);
        // The reader keeps the raw flags as they stood in bytes 2 and 3.
        EXPECT_EQ(flagsOf(bytes), read->flags);
        if (c.contact)
        {
            // The car was given 8 and -1 for these two components, so half of each arrives.
            EXPECT_EQ(4.0f, read->contactVelocity.y) << "sent halved";
            EXPECT_EQ(-0.5f, read->contactAngularVelocity.y);
        }
    }
}

// Adds one block at a time and checks the total length, so a block of the wrong size is caught at
// the step that adds it. The compressed packet grows from 29 to 73 bytes, and the full one with
// the same blocks takes 106.
TEST(gaCarStatePacket, BlocksFollowTheirOrderAndSizes)
{
    gaCarStatePacket car = movingCar();
    car.compressed = true;
    EXPECT_EQ(kControlsCompressed + 4, written(car).size()) << "steering, accelerator, brake, handbrake";
    car.hasMomentum = true;
    // One byte of scale codes and six shorts; the full form below uses six floats, 24 bytes.
    EXPECT_EQ(kControlsCompressed + 4 + 13, written(car).size());
    car.hasWheels = true;
    // One byte a wheel here against a float each in the full form.
    EXPECT_EQ(kControlsCompressed + 4 + 13 + 4, written(car).size());
    car.hasEngineSpeed = true;
    EXPECT_EQ(kControlsCompressed + 4 + 13 + 4 + 2, written(car).size());
    car.setContact(1, {}, {});
    // The contact block takes 25 bytes in both forms: one for the car and six floats.
    EXPECT_EQ(kControlsCompressed + 4 + 13 + 4 + 2 + 25, written(car).size());
    car.compressed = false;
    EXPECT_EQ(kControlsFull + 4 + 24 + 16 + 4 + 25, written(car).size());
}

// Walks the compressed bytes by offset, then reads the packet back, so that an error made alike in
// writing and reading cannot cancel out.
TEST(gaCarStatePacket, QuantisedValuesGoAndComeBackAsTheLayoutSays)
{
    gaCarStatePacket car = movingCar();
    car.compressed = true;
    car.hasMomentum = car.hasWheels = car.hasEngineSpeed = true;
    car.steering = -1.0f;
    // Close enough to 1 to count as full: the packet carries a flag and no accelerator byte, and
    // the reader gives exactly 1.
    car.accelerator = 0.99f;
    // Picks a different scale for each component: 40000 / 10 = 4000, 250.5 x 100 = 25050 and -3000
    // x 10 = -30000, all within a short.
    car.linearMomentum = {40000.0f, 250.5f, -3000.0f};
    car.engineSpeed = -1.5f;
    // The first two saturate at 127 and -128; the last two are cut toward zero, to 12 and -12.
    car.wheelSpin = {300.0f, -300.0f, 12.9f, -12.9f};
    const Bytes bytes = written(car);
    const std::uint16_t flags = flagsOf(bytes);
    // The mask holds both accelerator flags, so this also proves that the byte's flag is clear.
    EXPECT_EQ(gaCarStatePacket::kFullAccelerator, flags & (gaCarStatePacket::kFullAccelerator | gaCarStatePacket::kAcceleratorByte));
    std::size_t at = kControlsCompressed;
    // Full steering is 126 steps, not 127, so -1 goes as -126.
    EXPECT_EQ(-126, static_cast<std::int8_t>(bytes[at++])) << "steering";
    at += 2; // brake and handbrake
    // Two bits a component, x lowest: 1 + (3 << 2) + (2 << 4) = 45.
    const std::uint8_t codes = bytes[at];
    EXPECT_EQ(1, codes & 3) << "x: code 1";
    EXPECT_EQ(3, codes >> 2 & 3) << "y: code 3";
    EXPECT_EQ(2, codes >> 4 & 3) << "z: code 2";
    EXPECT_EQ(4000, shortAt(bytes, at + 1));
    EXPECT_EQ(25050, shortAt(bytes, at + 3));
    EXPECT_EQ(-30000, shortAt(bytes, at + 5));
    // Past the code byte and six shorts, to the wheel spins.
    at += 13;
    // 0x80 is -128 and 0xF4 is -12 as signed bytes.
    EXPECT_EQ(Bytes({127, 0x80, 12, 0xF4}), Bytes(bytes.begin() + at, bytes.begin() + at + 4)) << "wheel spins";
    at += 4;
    // Sent in tenths: -1.5 x 10.
    EXPECT_EQ(-15, shortAt(bytes, at)) << "engine speed";

    const gaCarStatePacket read = gaCarStatePacket::read(bytes).value();
    EXPECT_EQ(-1.0f, read.steering);
    EXPECT_EQ(1.0f, read.accelerator);
    EXPECT_FLOAT_EQ(40000.0f, read.linearMomentum.x);
    EXPECT_FLOAT_EQ(250.5f, read.linearMomentum.y);
    EXPECT_FLOAT_EQ(-3000.0f, read.linearMomentum.z);
    EXPECT_FLOAT_EQ(-1.5f, read.engineSpeed);
    EXPECT_EQ((std::array<float, 4>{127.0f, -128.0f, 12.0f, -12.0f}), read.wheelSpin);
}

// Puts each awkward value into a rotation, a control and the engine speed at once. All must end at
// the limit of their type, or at 0 for NaN, instead of wrapping round to the other sign.
TEST(gaCarStatePacket, SenderSaturatesValuesOutsideTheirTypes)
{
    struct Case
    {
        const char* edge;
        float value;
        std::int16_t sent;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"a rotation component above 1", 1.5f, 32767},
        {"a rotation component below -1", -2.0f, -32768},
        {"NaN", nan, 0},
        {"infinity", infinity, 32767},
        {"minus infinity", -infinity, -32768},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        gaCarStatePacket car = movingCar();
        car.compressed = true;
        car.orientation = {c.value, c.value, 0.0f, 0.0f}; // w, x
        car.steering = c.value;
        car.hasEngineSpeed = true;
        // Scaled up so that the finite cases also leave the short's range; NaN and the infinities
        // stay what they are.
        car.engineSpeed = c.value * 100000.0f;
        const Bytes bytes = written(car);
        // The orientation starts at byte 17 and goes x, y, z, w, so w lies 6 bytes after x,
        // although the car is built with w first.
        EXPECT_EQ(c.sent, shortAt(bytes, 17)) << "x";
        EXPECT_EQ(c.sent, shortAt(bytes, 23)) << "w";
        const std::int8_t steering = static_cast<std::int8_t>(bytes[kControlsCompressed]);
        // Ordinary steering stops at 126 either way, so 127 and -128 appear only through
        // saturation: 1.5 x 126 = 189 is cut to 127.
        EXPECT_EQ(c.sent > 0 ? 127 : c.sent < 0 ? -128 : 0, steering);
        // The engine speed is the last block in this packet, so its short is the final two bytes.
        EXPECT_EQ(c.sent, shortAt(bytes, bytes.size() - 2)) << "engine speed";
    }
    // Momentum beyond even a tenth of the 16-bit range, and angular momentum sent as it is.
    gaCarStatePacket car = movingCar();
    car.compressed = car.hasMomentum = true;
    // Even a tenth of a million is 100000, past 32767, so the coarsest scale still saturates.
    car.linearMomentum = {1.0e6f, -1.0e6f, 0.0f};
    // One flag covers all three components. -3250 alone would fit times ten, but 5000 would become
    // 50000, so all three go unscaled.
    car.angularMomentum = {5000.0f, 1.0e7f, -3250.0f};
    const Bytes bytes = written(car);
    EXPECT_EQ(0, flagsOf(bytes) & gaCarStatePacket::kAngularTimesTen);
    const std::size_t block = kControlsCompressed + 4;
    // Byte 0 of the block holds the scale codes; the linear shorts start at 1 and the angular ones
    // at 7.
    EXPECT_EQ(32767, shortAt(bytes, block + 1));
    EXPECT_EQ(-32768, shortAt(bytes, block + 3));
    EXPECT_EQ(5000, shortAt(bytes, block + 7));
    EXPECT_EQ(32767, shortAt(bytes, block + 9));
    EXPECT_EQ(-3250, shortAt(bytes, block + 11));
}

// Checks which pedal flags the sender picks and how many control bytes follow. The two must agree,
// because the reader learns from the flags alone which bytes are there; a mismatch would shift
// everything behind them.
TEST(gaCarStatePacket, PedalRulesChooseFlagsAndBytes)
{
    struct Case
    {
        const char* edge;
        float accelerator, brake, handbrake;
        std::uint16_t flags; // of the pedal flags
        std::size_t bytes;   // control bytes, steering included
        float readBrake, readHandbrake;
    };
    using P = gaCarStatePacket;
    // A handbrake of 0.01 counts as released, so one flag replaces both brake bytes. A brake of
    // 0.99 counts as full and drops only its own byte. With the handbrake alone pulled, the idle
    // brake still gets a byte, since the no-brakes flag would silence both.
    const Case cases[] = {
        {"all idle", 0.0f, 0.0f, 0.01f, P::kAcceleratorByte | P::kNoBrakes, 2, 0.0f, 0.0f},
        {"full brake", 0.5f, 0.99f, 0.0f, P::kAcceleratorByte | P::kFullBrake, 3, 1.0f, 0.0f},
        {"half brake", 0.5f, 0.5f, 0.0f, P::kAcceleratorByte | P::kBrakeByte, 4, 0.5f, 0.0f},
        {"handbrake only", 1.0f, 0.0f, 1.0f, P::kFullAccelerator | P::kBrakeByte, 3, 0.0f, 1.0f},
    };
    const std::uint16_t pedalFlags =
        P::kAcceleratorByte | P::kBrakeByte | P::kNoBrakes | P::kFullAccelerator | P::kFullBrake;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        gaCarStatePacket car = movingCar();
        car.compressed = true;
        car.accelerator = c.accelerator;
        car.brake = c.brake;
        car.handbrake = c.handbrake;
        const Bytes bytes = written(car);
        // Steering is added to the mask because it is sent in each case, and its byte is part of
        // the expected count.
        EXPECT_EQ(c.flags | P::kSteering, flagsOf(bytes) & (pedalFlags | P::kSteering));
        EXPECT_EQ(kControlsCompressed + c.bytes, bytes.size());
        const gaCarStatePacket read = gaCarStatePacket::read(bytes).value();
        EXPECT_FLOAT_EQ(c.readBrake, read.brake);
        EXPECT_FLOAT_EQ(c.readHandbrake, read.handbrake);
    }
}

// The bytes are made by hand, since this mix of flags does not come from the pedal rules tested
// above. Controls that were not sent must be marked absent, so that the receiver can tell them
// from a real 0.
TEST(gaCarStatePacket, ControlsTheFlagsDoNotCarryAreLeftToTheReceiver)
{
    // A packet of another sender: steering and, as no flag says otherwise,
    // the handbrake; no accelerator or brake flag.
    Bytes bytes = {0x07, 0, 0x00, 0x01, 9};
    // Zeros for the position and orientation; the compressed flag is not set, so the full layout
    // applies.
    bytes.resize(kControlsFull, 0);
    // -63 / 126 = -0.5, and the handbrake's 63 gives 0.5.
    bytes.push_back(static_cast<std::uint8_t>(-63));
    bytes.push_back(63);
    const gaCarStatePacket read = gaCarStatePacket::read(bytes).value();
    EXPECT_TRUE(read.hasSteering);
    EXPECT_FLOAT_EQ(-0.5f, read.steering);
    EXPECT_TRUE(read.hasHandbrake);
    EXPECT_FLOAT_EQ(0.5f, read.handbrake);
    EXPECT_FALSE(read.hasAccelerator || read.hasBrake);
    bytes.pop_back();
    EXPECT_FALSE(gaCarStatePacket::read(bytes).has_value()) << "the handbrake byte is missing";
}

// On a local network everything goes in full. On the internet the sequence number decides: wheels
// and engine speed go at 0, 5 and 20 but not at 3, 8 or 14. Momentum depends on its size as well.
TEST(gaCarStatePacket, SenderChoosesBlocksByTransportSequenceAndMomentum)
{
    struct Case
    {
        const char* edge;
        bool localNetwork;
        std::uint8_t sequence;
        float momentum;
        bool compressed, wheelsAndEngine, momentumBlock;
    };
    // The rows sit on both edges of the momentum limits: 250 is enough where 249 is not, and 20000
    // still goes at sequence 8 while 20001 waits for a number such as 14.
    const Case cases[] = {
        {"local network: everything, full", true, 3, 0.0f, false, true, true},
        {"internet, sequence 3", false, 3, 5000.0f, true, false, false},
        {"internet, sequence 5", false, 5, 5000.0f, true, true, false},
        {"internet, sequence 20, moving", false, 20, 5000.0f, true, true, true},
        {"internet, sequence 20, too slow", false, 20, 249.0f, true, true, false},
        {"internet, sequence 8, at 20000", false, 8, 20000.0f, true, false, true},
        {"internet, sequence 8, fast", false, 8, 20001.0f, true, false, false},
        {"internet, sequence 14, fast", false, 14, 20001.0f, true, false, true},
        {"internet, sequence 0", false, 0, 250.0f, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        gaCarStatePacket car;
        car.sequence = c.sequence;
        car.chooseBlocks(c.localNetwork, c.momentum);
        EXPECT_EQ(c.compressed, car.compressed);
        EXPECT_EQ(c.wheelsAndEngine, car.hasWheels);
        EXPECT_EQ(c.wheelsAndEngine, car.hasEngineSpeed);
        EXPECT_EQ(c.momentumBlock, car.hasMomentum);
    }
}

// Starts from a packet that reads well, with every block on, and spoils one thing at a time, so
// each refusal has a single cause.
TEST(gaCarStatePacket, HostilePacketsAreDropped)
{
    gaCarStatePacket car = movingCar();
    car.hasMomentum = car.hasWheels = car.hasEngineSpeed = car.hasChat = true;
    car.setContact(2, {1, 2, 3}, {4, 5, 6});
    car.chat = {3, "gg"};
    for (bool compressed : {false, true})
    {
        car.compressed = compressed;
        const Bytes bytes = written(car);
        ASSERT_TRUE(gaCarStatePacket::read(bytes).has_value());
        // Tries each shorter length, from the empty packet to one byte missing, so a cut inside
        // any block is covered.
        for (std::size_t length = 0; length < bytes.size(); ++length)
            EXPECT_FALSE(gaCarStatePacket::read(Bytes(bytes.begin(), bytes.begin() + length)).has_value())
                << "cut at " << length << (compressed ? ", compressed" : ", full");
        Bytes longChat = bytes;
        // The chat ends the packet as length, number and text; with "gg" its length byte is fourth
        // from the end, and 3 asks for one character more than there is.
        longChat[longChat.size() - 4] = 3; // the chat's length, one past the end
        EXPECT_FALSE(gaCarStatePacket::read(longChat).has_value());
        Bytes otherType = bytes;
        // Type 2 with the fire flag, over bytes that would otherwise read well.
        otherType[0] = 0x22;
        EXPECT_FALSE(gaCarStatePacket::read(otherType).has_value());
    }
    // The full form sends the floats as they are. Compressed, a NaN in the momentum would be cut
    // to 0 and never reach the reader.
    car.compressed = false;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int field = 0; field < 3; ++field)
    {
        gaCarStatePacket spoilt = car;
        (field == 0 ? spoilt.position.y : field == 1 ? spoilt.linearMomentum.z : spoilt.contactVelocity.x) = nan;
        EXPECT_FALSE(gaCarStatePacket::read(written(spoilt)).has_value()) << "a NaN in field " << field;
    }
    gaCarStatePacket infinite = car;
    // Needs the full form too, as a compressed wheel spin would saturate to 127.
    infinite.wheelSpin[2] = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(gaCarStatePacket::read(written(infinite)).has_value());
}

// The orientation is given w first, so the 1 is its y, which the round trip checks to catch
// swapped components.
gaFinishedCarPacket finishedCar()
{
    gaFinishedCarPacket finished;
    finished.finishTime = 187.25f;
    finished.sequence = 201;
    finished.position = {1.0f, 2.0f, -3.5f};
    finished.orientation = {0.0f, 0.0f, 1.0f, 0.0f};
    return finished;
}

// Checks sizes as well as values. Without chat the packet takes 36 bytes, ending in the chat flag
// at byte 35; a chat line adds a length byte, a number byte and its text.
TEST(gaFinishedCarPacket, ComesBackWithAndWithoutAChatLine)
{
    struct Case
    {
        const char* edge;
        bool chat;
        std::string text;
        std::size_t size;
    };
    // An empty line still costs its two bytes and must come back as present. The length is a
    // single byte, so a text of 300 characters is sent as its first 255.
    const Case cases[] = {
        {"no chat line", false, "", 36},
        {"a chat line", true, "well driven", 38 + 11},
        {"an empty chat line", true, "", 38},
        {"the longest chat line", true, std::string(255, 'z'), 38 + 255},
        {"a chat line cut to 255", true, std::string(300, 'z'), 38 + 255},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        gaFinishedCarPacket finished = finishedCar();
        finished.hasChat = c.chat;
        finished.chat = {9, c.text};
        const Bytes bytes = written(finished);
        ASSERT_EQ(c.size, bytes.size());
        EXPECT_EQ(12, bytes[0]);
        EXPECT_EQ(c.chat ? 1 : 0, bytes[35]);
        const gaFinishedCarPacket read = gaFinishedCarPacket::read(bytes).value();
        EXPECT_EQ(187.25f, read.finishTime);
        EXPECT_EQ(201, read.sequence);
        EXPECT_EQ(-3.5f, read.position.z);
        EXPECT_EQ(1.0f, read.orientation.y);
        EXPECT_EQ(c.chat, read.hasChat);
        if (c.chat)
        {
            // For a text of up to 255 characters `substr` returns it whole, so one check serves
            // the cut and uncut cases.
            EXPECT_EQ(c.text.substr(0, 255), read.chat.text);
        }
    }
}

// The chat line makes cuts behind byte 35 count as well: the flag there promises a line, so a
// packet that ends at 36 bytes is refused although that length is right without chat.
TEST(gaFinishedCarPacket, HostilePacketsAreDropped)
{
    gaFinishedCarPacket finished = finishedCar();
    finished.hasChat = true;
    finished.chat = {1, "abc"};
    const Bytes bytes = written(finished);
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(gaFinishedCarPacket::read(Bytes(bytes.begin(), bytes.begin() + length)).has_value()) << length;
    Bytes longChat = bytes;
    // Byte 36 is the chat's length; "abc" has 3 characters, so 4 reaches one past the end.
    longChat[36] = 4;
    EXPECT_FALSE(gaFinishedCarPacket::read(longChat).has_value()) << "a chat length past the end";
    gaFinishedCarPacket nan = finishedCar();
    nan.position.x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(gaFinishedCarPacket::read(written(nan)).has_value());
    gaFinishedCarPacket infiniteTime = finishedCar();
    // The finish time is sent as a float, so the infinity arrives intact and the reader has to
    // refuse it.
    infiniteTime.finishTime = -std::numeric_limits<float>::infinity();
    EXPECT_FALSE(gaFinishedCarPacket::read(written(infiniteTime)).has_value());
}

} // namespace
