#pragma once

#include "core/geometry/geF3v.h"
#include "core/geometry/geF4q.h"
#include "game/network/packets/gaChatLine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The car-state packet (type 7, or 8 with a chat line): one car's state
// after a physics update. Byte 0 carries the fire flag in bit 5; then a
// big-endian flags word, the sequence byte, the position, the rotation, the
// controls as bytes of value x 126, and the optional blocks in the order
// momentum, wheels, engine speed, contact, chat line. Compressed encoding
// sends the rotation, momentum, wheel spins and engine speed as small
// integers; the sender cuts every such value toward zero and saturates it to
// its type.
struct gaCarStatePacket
{
    // Flags word.
    static constexpr std::uint16_t kSteering = 0x0001;
    static constexpr std::uint16_t kAcceleratorByte = 0x0002;
    static constexpr std::uint16_t kBrakeByte = 0x0004;
    static constexpr std::uint16_t kNoBrakes = 0x0010; // brake and handbrake 0, no bytes
    static constexpr std::uint16_t kFullAccelerator = 0x0020;
    static constexpr std::uint16_t kFullBrake = 0x0040;
    static constexpr std::uint16_t kContact = 0x0080;
    static constexpr std::uint16_t kWheels = 0x0100;
    static constexpr std::uint16_t kEngineSpeed = 0x0200;
    static constexpr std::uint16_t kMomentum = 0x0400;
    static constexpr std::uint16_t kCompressed = 0x0800;
    static constexpr int kGearShift = 12; // bits 12-14
    static constexpr std::uint16_t kGearBits = 0x7000;
    static constexpr std::uint16_t kAngularTimesTen = 0x8000;

    static constexpr float kControlScale = 126.0f;
    static constexpr float kRotationScale = 32760.0f;

    // The optional blocks: which go (writing) or came (reading).
    bool compressed = false;
    bool hasMomentum = false;
    bool hasWheels = false;
    bool hasEngineSpeed = false;
    bool hasContact = false;
    bool hasChat = false; // type 8 (or 10 when read)

    std::uint8_t sequence = 0; // the sender's 8-bit tick counter
    bool fire = false;
    int gear = 0; // [0, 7]
    geF3v position;
    geF4q orientation;

    // Controls: steering [-1, 1], pedals [0, 1]. The sender always sends
    // them, by the pedal rules; a reader learns which the flags carried, and a
    // control that did not come keeps the receiver's previous value.
    float steering = 0.0f;
    float accelerator = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
    bool hasSteering = false;
    bool hasAccelerator = false;
    bool hasBrake = false;
    bool hasHandbrake = false;

    geF3v linearMomentum;
    geF3v angularMomentum;
    std::array<float, 4> wheelSpin{}; // rad/s, wheels 0 to 3
    float engineSpeed = 0.0f;         // rad/s

    // The contact block, as it goes on the wire: y components already halved
    // (setContact halves them).
    std::uint8_t contactCar = 0; // the other car's index in the vehicle list
    geF3v contactVelocity;
    geF3v contactAngularVelocity;

    gaChatLine chat;

    // Reading: the flags word as it came.
    std::uint16_t flags = 0;

    // Chooses the encoding and the blocks from the transport kind (local
    // network: full encoding, every block), the sequence byte and the length
    // of the body's linear momentum, as the car-state sender does; leaves the
    // contact block and the chat line alone.
    void chooseBlocks(bool localNetwork, float linearMomentumLength);
    // A contact block pushing the other car toward these velocities.
    void setContact(std::uint8_t otherCar, const geF3v& velocity, const geF3v& angularVelocity);

    // The unscrambled packet into the buffer: its length, or 0 when it does not fit.
    int write(std::span<std::uint8_t> buffer) const;
    // None for a packet that is not a car state (7, 8, 10, 11), is cut short
    // anywhere (blocks and chat line included) or holds a float that is not finite.
    static std::optional<gaCarStatePacket> read(std::span<const std::uint8_t> packet);
};
