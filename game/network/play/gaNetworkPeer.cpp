/*
 * Keeps one peer's car states in a ring that is written downwards, so a higher offset from a head
 * is an older state. A packet goes through insertSample first and, unless refused, through store;
 * publish then moves the read head to the write head. A publish asked for between beginRead and
 * endRead waits for endRead, so a reader's offsets keep their meaning.
 */
#include "game/network/play/gaNetworkPeer.h"

#include "game/network/packets/gaCarStatePacket.h"

#include <algorithm>

namespace
{
constexpr int kSequenceWrap = 256;
constexpr int kHalfWrap = 127;
constexpr int kLargestGapFilled = 10; // a jump this far ahead or more starts afresh
constexpr int kOldestRefused = 12;    // a sample this far back or more starts afresh
} // namespace

gaNetworkPeer::gaNetworkPeer(std::int32_t peerAddress) : address(peerAddress)
{
}

bool gaNetworkPeer::insertSample(std::uint8_t sequence)
{
    const int source = m_writeHead; // the last sample that came: missing slots hold nothing of use
    int last = m_ring[m_writeHead].sequence;
    int s = sequence;
    if (s == last)
        return true;
    if (s != (last + 1) % kSequenceWrap)
    {
        // Numbers run from 0 to 255, so a difference above 127 means that one of them wrapped.
        // After 250, a 3 counts as 259, which is 9 ahead and leaves 8 missing slots; after 3, a
        // 250 is 9 behind and is refused.
        if (last < s && s - last > kHalfWrap)
            last += kSequenceWrap;
        else if (last > s && last - s > kHalfWrap)
            s += kSequenceWrap;
        if (s > last && s - last < kLargestGapFilled)
        {
            for (int missing = s - last - 1; missing > 0; --missing)
            {
                m_writeHead = below(m_writeHead);
                m_ring[m_writeHead].valid = false;
                ++pending;
            }
        }
        else if (s < last && last - s < kOldestRefused)
        {
            return true;
        }
    }
    // The source slot is still intact here: at most 8 missing slots and this one are opened in a
    // ring of 16.
    const Sample previous = m_ring[source];
    m_writeHead = below(m_writeHead);
    Sample& slot = m_ring[m_writeHead];
    // Every packet carries a position; the rest stays as it was until a block brings it.
    const geF3v position = slot.position;
    slot = previous;
    slot.position = position;
    slot.sequence = sequence;
    slot.valid = true;
    // These two flags belong to a single packet, so they are not inherited with the copied values.
    slot.fresh = false;
    slot.contact = false;
    ++pending;
    return false;
}

// Values whose block the packet lacks stay as insertSample copied them. Call this only after an
// insert that was not refused, or it overwrites an earlier state.
void gaNetworkPeer::store(const gaCarStatePacket& packet)
{
    Sample& slot = newest();
    slot.position = packet.position;
    slot.orientation = packet.orientation;
    if (packet.hasSteering)
        slot.steering = packet.steering;
    if (packet.hasAccelerator)
        slot.accelerator = packet.accelerator;
    if (packet.hasBrake)
        slot.brake = packet.brake;
    if (packet.hasHandbrake)
        slot.handbrake = packet.handbrake;
    slot.gear = packet.gear;
    slot.fire = packet.fire;
    if (packet.hasMomentum)
    {
        slot.linearMomentum = packet.linearMomentum;
        slot.angularMomentum = packet.angularMomentum;
        slot.fresh = true;
    }
    if (packet.hasWheels)
        slot.wheelSpin = packet.wheelSpin;
    if (packet.hasEngineSpeed)
        slot.engineSpeed = packet.engineSpeed;
    if (packet.hasContact)
    {
        slot.contactCar = packet.contactCar;
        slot.contactVelocity = packet.contactVelocity;
        slot.contactAngularVelocity = packet.contactAngularVelocity;
        slot.contact = true;
    }
    if (packet.hasChat)
        takeChat(packet.chat.id, packet.chat.text);
}

void gaNetworkPeer::publish()
{
    if (m_reading)
    {
        m_deferredPublish = true;
        return;
    }
    m_readHead = m_writeHead;
    available = std::min(available + pending, kRingSize);
    pending = 0;
}

void gaNetworkPeer::endRead()
{
    // Cleared first, or publish would only defer itself again.
    m_reading = false;
    if (m_deferredPublish)
    {
        m_deferredPublish = false;
        publish();
    }
}

void gaNetworkPeer::setMessage(const std::string& text)
{
    message = text;
    messageFlag = true;
}

void gaNetworkPeer::takeChat(std::uint8_t id, const std::string& text)
{
    if (id == lastChatId)
        return;
    lastChatId = id;
    setMessage(text);
}
