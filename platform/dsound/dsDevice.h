#pragma once
// The sound device: made on the default output, it makes the primary buffer
// (the mixer's output format) and the secondary buffers that play into it,
// and duplicates static buffers so several copies share one memory, each
// with its own cursor, volume and frequency.
#include "platform/dsound/dsBuffer.h"
#include "platform/win32/Types.h"

#include <memory>

class dsDevice
{
public:
    virtual ~dsDevice() = default;

    virtual dsResult getCaps(dsCaps& caps) = 0;
    // The priority level: this program may set the primary format.
    virtual dsResult setCooperativeLevel(win32::WindowHandle window) = 0;
    // The primary buffer for dsFlag::Primary, else a secondary one.
    virtual dsResult createBuffer(const dsBufferDesc& desc, std::unique_ptr<dsBuffer>& buffer) = 0;
    virtual dsResult duplicateBuffer(dsBuffer& original, std::unique_ptr<dsBuffer>& duplicate) = 0;
};
