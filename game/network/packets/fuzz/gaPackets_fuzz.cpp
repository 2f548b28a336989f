// libFuzzer target: every packet parser, from the bytes of one datagram.
#include "game/network/packets/tests/gaPacketFuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!packetFuzz::feed(data, size))
        std::abort();
    return 0;
}
