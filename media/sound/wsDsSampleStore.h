#pragma once

#include "core/text/enName.h"
#include "media/sound/wsDsSample.h"

#include <memory>
#include <vector>

// The one-shot cache: per sound name (by id) the buffers of that sound, the
// first holding the loaded file and the others duplicates sharing it. A
// sound is loaded at its first play; a free buffer is reused, a busy set
// grows to 16, and the seventeenth play at once gets nothing. A load that
// fails leaves the name empty, so the next play tries again.
class wsDsSampleStore
{
public:
    static constexpr std::size_t kMaxBuffersPerName = 16;

    explicit wsDsSampleStore(dsDevice& device) : m_device(device) {}

    // A buffer of the sound that is not playing, or none.
    wsDsSample* getFreeBuffer(enName sound);
    // Every buffer released; the slots stay (the next play loads again).
    void releaseAll();
    // Every buffer and slot released.
    void clear();

    std::size_t countBuffers(enName sound) const;

private:
    using Samples = std::vector<std::unique_ptr<wsDsSample>>;
    bool load(enName sound, Samples& samples);

    dsDevice& m_device;
    std::vector<Samples> m_slots; // by name id
};
