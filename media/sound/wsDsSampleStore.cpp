/*
 * Hands out idle buffers by sound name: the name's id picks a slot, an empty slot is loaded from
 * file, and a busy one grows by duplicating its first buffer. A buffer counts as free until it is
 * playing, so a caller has to start one before asking for the same sound again.
 */
#include "media/sound/wsDsSampleStore.h"

#include "media/sound/wsWaveFile.h"

wsDsSample* wsDsSampleStore::getFreeBuffer(enName sound)
{
    const std::int32_t id = sound.getId();
    if (id < 0)
        return nullptr;
    // Resizing moves the slots, so the reference below is taken only afterwards; samples handed
    // out earlier stay put on the heap.
    if (static_cast<std::size_t>(id) >= m_slots.size())
        m_slots.resize(static_cast<std::size_t>(id) + 1);
    Samples& samples = m_slots[static_cast<std::size_t>(id)];
    if (samples.empty() && !load(sound, samples))
        return nullptr;

    for (const auto& sample : samples)
    {
        std::uint32_t status = 0;
        if (!dsFailed(sample->buffer()->getStatus(status)) && !(status & dsStatus::Playing))
            return sample.get();
    }
    if (samples.size() >= kMaxBuffersPerName)
        return nullptr;
    auto copy = std::make_unique<wsDsSample>();
    if (!copy->duplicate(m_device, *samples.front()))
        return nullptr;
    samples.push_back(std::move(copy));
    return samples.back().get();
}

bool wsDsSampleStore::load(enName sound, Samples& samples)
{
    const std::optional<wsWaveData> wave = wsWaveFile::readSound(sound, wsWaveFile::Tags::all);
    if (!wave)
        return false;
    auto sample = std::make_unique<wsDsSample>();
    if (!sample->create(m_device, *wave))
        return false;
    sample->fill(wave->bytes);
    samples.push_back(std::move(sample));
    return true;
}

void wsDsSampleStore::releaseAll()
{
    for (Samples& samples : m_slots)
        samples.clear();
}

void wsDsSampleStore::clear()
{
    m_slots.clear();
}

std::size_t wsDsSampleStore::countBuffers(enName sound) const
{
    // A negative id turns into a huge index here and counts as 0.
    const auto id = static_cast<std::size_t>(sound.getId());
    return id < m_slots.size() ? m_slots[id].size() : 0;
}
