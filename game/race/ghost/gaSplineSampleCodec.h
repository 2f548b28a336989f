#pragma once

#include "core/geometry/geF3v.h"
#include "game/race/ghost/gaSplineSample.h"

class enByteReader;
class enDataBuffer;

// The compressed form of the samples of one record. Writer and reader each
// keep the last position and a countdown: a full position (three floats) is
// followed by at most ten deltas of 16-bit codes, and a jump beyond the delta
// range writes the marker -1 and a full position. The heading, roll,
// steering, suspension and mean spin are quantised to 16-bit and 8-bit codes.
// Use one codec per record, from its first sample on.
class gaSplineSampleCodec
{
public:
    static constexpr int kDeltaSize = 17;
    static constexpr int kFullSize = 23;
    static constexpr int kMarkedFullSize = 25;

    void write(const gaSplineSample& sample, enDataBuffer& buffer);
    // Reads one sample; on a short read the reader fails and the sample is
    // what could be decoded (the caller checks the reader).
    gaSplineSample read(enByteReader& bytes);

private:
    geF3v m_last;
    int m_countdown = 0;
};
