/*
 * Writes and reads a chat line as length, id and text bytes, an order both methods must keep.
 */
#include "game/network/packets/gaChatLine.h"

#include "game/network/packets/gaPacketReader.h"
#include "game/network/packets/gaPacketWriter.h"

#include <algorithm>

void gaChatLine::write(gaPacketWriter& writer) const
{
    const std::size_t length = std::min(text.size(), kMaxLength);
    writer.u8(static_cast<std::uint8_t>(length));
    writer.u8(id);
    writer.bytes(text.data(), length);
}

bool gaChatLine::read(gaPacketReader& reader)
{
    const std::uint8_t length = reader.u8();
    id = reader.u8();
    const std::span<const std::uint8_t> bytes = reader.view(length);
    // Checked before the text is replaced, so a failed read keeps the old text, though id has
    // already changed.
    if (!reader.ok())
        return false;
    text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}
