#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "framework/playback/enEngineCurveTable.h"
#include "framework/entities/enEntityRef.h"
#include "framework/playback/enSoundManager.h"

#include <cstdint>
#include <memory>

// The looping engine sound of a car: the vehicle sound behaviour sets its
// values and curves, the hub follows the attached entity, and the platform
// streams it from a worker thread that reads the curve table. The table is
// shared: a streamer keeps it through curveTable(), so it lives until its
// last reader lets go, even after the voice is gone. Registered with the hub
// from construction to destruction. Callers write the public fields directly.
class enEngineVoice
{
public:
    static constexpr float kDefaultNearDistance = 8000.0f;
    static constexpr float kDefaultFarDistance = 9000.0f;
    static constexpr float kDefaultFactor = 1.5f;

    explicit enEngineVoice(enName sound);
    ~enEngineVoice();

    enEngineVoice(const enEngineVoice&) = delete;
    enEngineVoice& operator=(const enEngineVoice&) = delete;

    enSoundHandle getHandle() const { return m_handle; }

    // The entry row * 10 + column, when that index is in [0, 120).
    void setCurveValue(int row, int column, std::int16_t value);
    // 0 for an index outside [0, 120).
    std::int16_t curveValue(int row, int column) const;
    // For the streamer: a share in the table, valid however long it is held.
    std::shared_ptr<const enEngineCurveTable> curveTable() const { return m_curves; }

    enName soundName;
    bool changed = true;
    bool started = false; // the sound manager's
    bool failed = false;  // the sound manager's
    float volume = 1.0f;  // [0, 1]
    float nearDistance = kDefaultNearDistance;
    float farDistance = kDefaultFarDistance;
    float factor = kDefaultFactor; // rate factor of the sample
    float revs = 0.0f;             // written by the vehicle sound behaviour
    enEntityRef attached;
    geF3v position;

private:
    // -1 for a place outside the table (no overflow for any row and column).
    static int curveIndex(int row, int column);

    std::shared_ptr<enEngineCurveTable> m_curves;
    enSoundHandle m_handle;
};
