/*
 * Turns one car's state into packet bytes and back. chooseBlocks picks the encoding and optional
 * blocks from the sequence byte, so the sequence must be set before it runs; write then derives
 * the flags word from the values and lets it decide which control bytes follow. read walks the
 * same fields in the same order, guided only by that word and the type in byte 0, since nothing
 * else marks where a block starts. A field added, moved or resized on one side needs the same
 * change on the other.
 */
#include "game/network/packets/gaCarStatePacket.h"

#include "game/network/packets/gaPacketHeader.h"
#include "game/network/packets/gaPacketReader.h"
#include "game/network/packets/gaPacketWriter.h"

#include <algorithm>
#include <cmath>

namespace
{

// Pedal thresholds of the sender.
constexpr float kFullPedal = 0.98f;
constexpr float kIdlePedal = 0.02f;
constexpr float kControlStep = 1.0f / gaCarStatePacket::kControlScale;
constexpr float kRotationStep = 1.0f / gaCarStatePacket::kRotationScale;

// Compressed momentum.
constexpr float kHugeMomentum = 32000.0f;
constexpr float kLargeMomentum = 3200.0f;
constexpr float kSmallMomentum = 320.0f;
constexpr float kHugeAngular = 3250.0f;
constexpr float kAngularScale = 10.0f;
constexpr float kEngineScale = 10.0f;

// Block choice of compressed packets.
constexpr float kMomentumWorthSending = 250.0f;
constexpr float kFastMomentum = 20000.0f;
constexpr int kWheelAndEngineEvery = 5;
constexpr int kMomentumEvery = 4;
constexpr int kFastMomentumEvery = 7;

// Scale codes of a linear momentum component: what the sender multiplies by,
// and what the receiver multiplies by, by code.
enum ScaleCode : std::uint8_t
{
    kAsIs = 0,
    kTenth = 1,
    kTimesTen = 2,
    kTimesHundred = 3,
};
constexpr std::array<float, 4> kSendScale = {1.0f, 0.1f, 10.0f, 100.0f};
// Entry by entry the inverse of kSendScale, indexed by the same code; the two tables must change
// together or momentum arrives off by a power of ten.
constexpr std::array<float, 4> kReceiveScale = {1.0f, 10.0f, 0.1f, 0.01f};
constexpr int kScaleCodeBits = 2;
constexpr std::uint8_t kScaleCodeMask = 0x03;

// Picks the scale that keeps the most digits while the scaled value still fits 16 bits: up to 320
// goes times 100 and up to 3200 times 10, both reaching at most 32000. For example 1234.56 gets
// kTimesTen, travels as 12345 and arrives as about 1234.5.
ScaleCode scaleCodeOf(float value)
{
    if (value < -kHugeMomentum || value > kHugeMomentum)
        return kTenth;
    const float magnitude = std::fabs(value);
    if (magnitude > kLargeMomentum)
        return kAsIs;
    if (magnitude > kSmallMomentum)
        return kTimesTen;
    return kTimesHundred; // NaN too, which goes as 0
}

// Controls within [-1, 1] span -126 to 126, so they fit a signed byte; 0.5 goes as 63.
std::int8_t controlByte(float value)
{
    return gaPacketWriter::cutToS8(value * gaCarStatePacket::kControlScale);
}

float component(const geF3v& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

void setComponent(geF3v& v, int axis, float value)
{
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

// One flag bit covers all three angular components, so a single component at 3250 or beyond turns
// the tenfold scale off for the other two as well. Below that limit the scaled value stays under
// 32500 and fits 16 bits.
bool angularIsHuge(const geF3v& angular)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        const float value = component(angular, axis);
        if (value <= -kHugeAngular || value >= kHugeAngular)
            return true;
    }
    return false;
}

// Exactly one accelerator flag is set, and exactly one of the three brake flags. The handbrake has
// no flag of its own: its byte goes whenever kNoBrakes is clear, so a pulled handbrake with an
// idle brake still sends a brake byte.
std::uint16_t flagsOf(const gaCarStatePacket& packet)
{
    std::uint16_t flags = gaCarStatePacket::kSteering;
    flags |= packet.accelerator > kFullPedal ? gaCarStatePacket::kFullAccelerator : gaCarStatePacket::kAcceleratorByte;
    if (packet.brake > kFullPedal)
        flags |= gaCarStatePacket::kFullBrake;
    else if (packet.brake < kIdlePedal && packet.handbrake < kIdlePedal)
        flags |= gaCarStatePacket::kNoBrakes;
    else
        flags |= gaCarStatePacket::kBrakeByte;
    if (packet.hasContact)
        flags |= gaCarStatePacket::kContact;
    if (packet.hasWheels)
        flags |= gaCarStatePacket::kWheels;
    if (packet.hasEngineSpeed)
        flags |= gaCarStatePacket::kEngineSpeed;
    if (packet.hasMomentum)
        flags |= gaCarStatePacket::kMomentum;
    if (packet.compressed)
    {
        flags |= gaCarStatePacket::kCompressed;
        // writeMomentum scales by this bit rather than testing the values again, so sender and
        // receiver apply the same factor.
        if (packet.hasMomentum && !angularIsHuge(packet.angularMomentum))
            flags |= gaCarStatePacket::kAngularTimesTen;
    }
    // The clamp keeps the gear inside its three bits; a gear of 8 would otherwise spill into bit
    // 15, which is kAngularTimesTen.
    flags |= static_cast<std::uint16_t>(std::clamp(packet.gear, 0, 7) << gaCarStatePacket::kGearShift);
    return flags;
}

void writeMomentum(gaPacketWriter& writer, const gaCarStatePacket& packet, std::uint16_t flags)
{
    if (!packet.compressed)
    {
        writer.f3v(packet.linearMomentum);
        writer.f3v(packet.angularMomentum);
        return;
    }
    // All three codes are worked out before any value is written, because they share one byte that
    // comes first: x in bits 0-1, y in bits 2-3, z in bits 4-5. A momentum of (40000, 1500, -12)
    // gives codes 1, 2 and 3, so the byte is 0x39 and the values are 4000, 15000 and -1200.
    std::array<ScaleCode, 3> codes{};
    std::uint8_t codeByte = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        codes[axis] = scaleCodeOf(component(packet.linearMomentum, axis));
        codeByte |= static_cast<std::uint8_t>(codes[axis] << (kScaleCodeBits * axis));
    }
    writer.u8(codeByte);
    for (int axis = 0; axis < 3; ++axis)
        writer.s16be(gaPacketWriter::cutToS16(component(packet.linearMomentum, axis) * kSendScale[codes[axis]]));
    const float angularScale = (flags & gaCarStatePacket::kAngularTimesTen) != 0 ? kAngularScale : 1.0f;
    for (int axis = 0; axis < 3; ++axis)
        writer.s16be(gaPacketWriter::cutToS16(component(packet.angularMomentum, axis) * angularScale));
}

// Needs packet.compressed and packet.flags filled in beforehand, as they choose the encoding and
// the angular scale.
void readMomentum(gaPacketReader& reader, gaCarStatePacket& packet)
{
    if (!packet.compressed)
    {
        packet.linearMomentum = reader.f3v();
        packet.angularMomentum = reader.f3v();
        return;
    }
    const std::uint8_t codeByte = reader.u8();
    for (int axis = 0; axis < 3; ++axis)
    {
        // The shift binds tighter than the mask, so this takes the two bits of this axis: 0x39
        // gives 2 for y. The mask also keeps the index within the four scales for whatever byte
        // arrives.
        const int code = codeByte >> (kScaleCodeBits * axis) & kScaleCodeMask;
        setComponent(packet.linearMomentum, axis, static_cast<float>(reader.s16be()) * kReceiveScale[code]);
    }
    const float angularScale = (packet.flags & gaCarStatePacket::kAngularTimesTen) != 0 ? 1.0f / kAngularScale : 1.0f;
    for (int axis = 0; axis < 3; ++axis)
        setComponent(packet.angularMomentum, axis, static_cast<float>(reader.s16be()) * angularScale);
}

} // namespace

// On a compressed link the blocks are thinned out by the sequence byte: wheels and engine speed on
// multiples of 5, momentum on multiples of 4, or of 7 above 20000. Sequence 20 at a momentum of
// 1000 carries all of them, sequence 21 none. Below 250 momentum is left out altogether.
void gaCarStatePacket::chooseBlocks(bool localNetwork, float linearMomentumLength)
{
    if (localNetwork)
    {
        compressed = false;
        hasWheels = hasEngineSpeed = hasMomentum = true;
        return;
    }
    compressed = true;
    // The sequence wraps after 255, itself a multiple of 5, so 255 and the following 0 both carry
    // these blocks.
    hasWheels = hasEngineSpeed = sequence % kWheelAndEngineEvery == 0;
    const bool fast = linearMomentumLength > kFastMomentum;
    hasMomentum = linearMomentumLength >= kMomentumWorthSending &&
                  sequence % (fast ? kFastMomentumEvery : kMomentumEvery) == 0;
}

// The y components are halved here and nowhere else, so callers pass full velocities: (4, 6, 0) is
// stored and sent as (4, 3, 0). A reader gets the halved values and does not double them.
void gaCarStatePacket::setContact(std::uint8_t otherCar, const geF3v& velocity, const geF3v& angularVelocity)
{
    hasContact = true;
    contactCar = otherCar;
    contactVelocity = {velocity.x, velocity.y * 0.5f, velocity.z};
    contactAngularVelocity = {angularVelocity.x, angularVelocity.y * 0.5f, angularVelocity.z};
}

int gaCarStatePacket::write(std::span<std::uint8_t> buffer) const
{
    // Worked out once, so that the word sent and the tests on it below cannot disagree about which
    // bytes follow.
    const std::uint16_t flagWord = flagsOf(*this);
    gaPacketWriter writer(buffer);
    const gaPacketType type = hasChat ? gaPacketType::CarStateWithChat : gaPacketType::CarState;
    // The type says whether a chat line ends the packet; there is no flag bit for it. The fire bit
    // shares this byte above the type bits.
    writer.u8(static_cast<std::uint8_t>(static_cast<std::uint8_t>(type) | (fire ? gaPacketHeader::kFireBit : 0)));
    writer.u8(0);
    writer.u16be(flagWord);
    writer.u8(sequence);
    writer.f3v(position);
    if (compressed)
    {
        writer.s16be(gaPacketWriter::cutToS16(orientation.x * kRotationScale));
        writer.s16be(gaPacketWriter::cutToS16(orientation.y * kRotationScale));
        writer.s16be(gaPacketWriter::cutToS16(orientation.z * kRotationScale));
        writer.s16be(gaPacketWriter::cutToS16(orientation.w * kRotationScale));
    }
    else
    {
        writer.quaternion(orientation);
    }
    writer.s8(controlByte(steering));
    if ((flagWord & kAcceleratorByte) != 0)
        writer.s8(controlByte(accelerator));
    if ((flagWord & kBrakeByte) != 0)
        writer.s8(controlByte(brake));
    // Follows a full brake too, which has no byte of its own.
    if ((flagWord & kNoBrakes) == 0)
        writer.s8(controlByte(handbrake));
    if (hasMomentum)
        writeMomentum(writer, *this, flagWord);
    if (hasWheels)
    {
        for (float spin : wheelSpin)
        {
            // Compressed spins keep whole rad/s only and saturate at the signed byte's limits, so
            // a spin of 42.9 goes as 42.
            if (compressed)
                writer.s8(gaPacketWriter::cutToS8(spin));
            else
                writer.f32(spin);
        }
    }
    if (hasEngineSpeed)
    {
        // Tenths of a rad/s; speeds above about 3276 saturate.
        if (compressed)
            writer.s16be(gaPacketWriter::cutToS16(engineSpeed * kEngineScale));
        else
            writer.f32(engineSpeed);
    }
    if (hasContact)
    {
        writer.u8(contactCar);
        writer.f3v(contactVelocity);
        writer.f3v(contactAngularVelocity);
    }
    if (hasChat)
        chat.write(writer);
    return writer.length();
}

std::optional<gaCarStatePacket> gaCarStatePacket::read(std::span<const std::uint8_t> packet)
{
    gaPacketReader reader(packet);
    const std::uint8_t byte0 = reader.u8();
    // ok() is tested first so that an empty packet is turned away before its type byte is used.
    if (!reader.ok() || gaPacketHeader::kindOf(byte0) != gaPacketKind::CarState)
        return std::nullopt;
    reader.u8(); // the sum, checked when unscrambled
    gaCarStatePacket state;
    state.fire = (byte0 & gaPacketHeader::kFireBit) != 0;
    state.hasChat = gaPacketHeader::carriesChat(byte0);
    state.flags = reader.u16be();
    const std::uint16_t flagWord = state.flags;
    state.compressed = (flagWord & kCompressed) != 0;
    state.hasMomentum = (flagWord & kMomentum) != 0;
    state.hasWheels = (flagWord & kWheels) != 0;
    state.hasEngineSpeed = (flagWord & kEngineSpeed) != 0;
    state.hasContact = (flagWord & kContact) != 0;
    state.gear = (flagWord & kGearBits) >> kGearShift;
    state.sequence = reader.u8();
    state.position = reader.f3v();
    if (state.compressed)
    {
        const float x = reader.s16be() * kRotationStep;
        const float y = reader.s16be() * kRotationStep;
        const float z = reader.s16be() * kRotationStep;
        const float w = reader.s16be() * kRotationStep;
        // On the wire w comes last, but the quaternion is initialised with w first. The separate
        // reads above fix the order in which the bytes are taken.
        state.orientation = {w, x, y, z};
    }
    else
    {
        state.orientation = reader.quaternion();
    }

    if ((flagWord & kSteering) != 0)
    {
        state.hasSteering = true;
        state.steering = reader.s8() * kControlStep;
    }
    // The sender's full-pedal flag covers everything above 0.98, so 0.99 arrives as exactly 1.
    if ((flagWord & kFullAccelerator) != 0)
    {
        state.hasAccelerator = true;
        state.accelerator = 1.0f;
    }
    else if ((flagWord & kAcceleratorByte) != 0)
    {
        state.hasAccelerator = true;
        state.accelerator = reader.s8() * kControlStep;
    }
    if ((flagWord & kNoBrakes) != 0)
    {
        // Both controls count as received, and their values stay at the default 0.
        state.hasBrake = state.hasHandbrake = true;
    }
    else
    {
        if ((flagWord & kBrakeByte) != 0)
        {
            state.hasBrake = true;
            state.brake = reader.s8() * kControlStep;
        }
        // Tested separately from the byte flag: if both bits are set, the byte is still consumed,
        // which keeps later fields aligned, and the full brake wins.
        if ((flagWord & kFullBrake) != 0)
        {
            state.hasBrake = true;
            state.brake = 1.0f;
        }
        state.hasHandbrake = true;
        state.handbrake = reader.s8() * kControlStep;
    }

    if (state.hasMomentum)
        readMomentum(reader, state);
    if (state.hasWheels)
    {
        for (float& spin : state.wheelSpin)
            spin = state.compressed ? static_cast<float>(reader.s8()) : reader.f32();
    }
    if (state.hasEngineSpeed)
        state.engineSpeed = state.compressed ? reader.s16be() * (1.0f / kEngineScale) : reader.f32();
    if (state.hasContact)
    {
        state.contactCar = reader.u8();
        state.contactVelocity = reader.f3v();
        state.contactAngularVelocity = reader.f3v();
    }
    // The result can be ignored because a failed line also fails the reader, which the check below
    // catches.
    if (state.hasChat)
        state.chat.read(reader);
    // One check at the end covers the fields and blocks read above, so a partly filled state is
    // never returned.
    if (!reader.ok())
        return std::nullopt;
    return state;
}
