/*
 * Turns an engine voice's revs and distance into the settings of a streamed, filtered sound.
 * create() copies the mono sample and prepares a silent stream buffer with its notifications;
 * update() then applies the voice each step and starts the stream once. applyVoice() works out
 * volume and rate, and setRate() derives gains and filter values from the rate through the voice's
 * curves. The results are stored as separate relaxed atomics, so a concurrent reader sees each
 * value whole but may meet a mix of two steps.
 */
#include "media/sound/wsDsFxRevs.h"

#include "core/text/enLog.h"
#include "core/sim/enRandom.h"
#include "framework/playback/enEngineVoice.h"
#include "media/sound/wsDsErrorText.h"
#include "media/sound/wsDsLoudness.h"
#include "media/sound/wsWaveCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr std::uint32_t kDsFxRevsBufferFlags =
    dsFlag::GetCurrentPosition2 | dsFlag::GlobalFocus | dsFlag::CtrlPositionNotify | dsFlag::CtrlVolume;
constexpr std::size_t kMinSampleBytes = 4; // two 16-bit frames: one frame never moves the reader on
constexpr float kRevsScale = 128.0f;
constexpr int kRateShift = 256;
constexpr int kFullRate = 3072;            // curves reach their last point here
constexpr int kNoiseRateBit = 1;
constexpr int kNoiseFrequencyBits = 31;
constexpr int kMaxFilterFrequency = 511;
// Values from game data are bounded before they become integers, so a wild
// revs or rate factor gives a cut rate, never an overflow.
constexpr double kIntegerBound = 2147483647.0;
// llround has no defined result for values outside its range, so the bound comes first. NaN is
// caught before that, because clamp would let it through.
std::int64_t roundedWithin(double value)
{
    if (!(value == value))
        return 0; // NaN
    return std::llround(std::clamp(value, -kIntegerBound, kIntegerBound));
}
} // namespace

wsDsFxRevs::wsDsFxRevs(dsDevice& device) : m_device(device) {}

wsDsFxRevs::~wsDsFxRevs()
{
    requestStop();
    join();
    destroy();
}

// One word shared by all engine voices, so whatever changes it is felt by each of them.
std::atomic<std::uint16_t>& wsDsFxRevs::noise()
{
    static std::atomic<std::uint16_t> word{0};
    return word;
}

bool wsDsFxRevs::create(const enEngineVoice& voice)
{
    m_sound = voice.soundName;
    const std::shared_ptr<const wsWaveData> wave =
        wsWaveCache::instance().readSound(voice.soundName, wsWaveFile::Tags::waveOnly);
    if (!wave)
        return false;
    if (wave->format.channels != 1)
    {
        logPrintf("wsDsFxRevs:  Error - Tried to pass stereo wav into 3d buffer\n");
        return false;
    }
    if (wave->bytes.size() < kMinSampleBytes)
        return false;

    dsBufferDesc desc;
    desc.flags = kDsFxRevsBufferFlags;
    // The buffer has a fixed stream size whatever the length of the file; the sound itself is kept
    // in m_sample.
    desc.bytes = kStreamBytes;
    desc.format = wave->format;
    const dsResult code = m_device.createBuffer(desc, m_buffer);
    if (dsFailed(code) || !m_buffer)
    {
        m_buffer.reset();
        logPrintf("wsDsFxRevs: Failed to create sound buffer - %s", wsDsErrorText::bufferCreation(code));
        return false;
    }
    if (dsFailed(m_buffer->queryNotify()))
    {
        logPrintf("Queryinterface failed\n");
        return false;
    }
    // Each stream waits on an event of its own.
    m_event = std::make_shared<dsEvent>();
    std::vector<dsNotifyPosition> positions;
    // All positions signal the same event, so being woken does not tell which of them was reached.
    for (int k = 0; k < kNotifyCount; ++k)
        positions.push_back({kFirstNotify + kNotifySpacing * static_cast<std::uint32_t>(k), m_event});
    if (dsFailed(m_buffer->setNotificationPositions(positions)))
        logPrintf("Set notify failed\n");
    if (dsFailed(m_buffer->query8()))
        return false;

    m_buffer->setVolume(kDsVolumeMin);
    dsLockRegion region;
    if (!dsFailed(m_buffer->lock(0, 0, region, kDsLockEntireBuffer)))
    {
        std::memset(region.first, 0, region.firstBytes);
        m_buffer->unlock(region);
    }
    // An odd last byte is dropped: 7 bytes give 3 samples. The copy takes its length from the
    // vector, so it cannot run past either side.
    m_sample.resize(wave->bytes.size() / 2);
    std::memcpy(m_sample.data(), wave->bytes.data(), m_sample.size() * 2);
    m_scratch.assign(kStreamBytes / 2, 0);
    m_buffer->setVolume(kDsVolumeMin);
    // Cleared only as the last step; while it is set, update() and applyVoice() do nothing.
    m_failed = false;
    return true;
}

// The table is flat, with the x values of all curves first and then all y values. Point i of curve
// c has its x at c * kCurvePoints + i, and its y lies kCurves whole rows further on.
void wsDsFxRevs::copyCurves(const enEngineCurveTable& table)
{
    for (int c = 0; c < kCurves; ++c)
        for (int i = 0; i < kCurvePoints; ++i)
        {
            m_curveX[c][i] = static_cast<std::uint16_t>(table.get(c * kCurvePoints + i));
            m_curveY[c][i] = static_cast<std::uint16_t>(table.get((c + kCurves) * kCurvePoints + i));
        }
}

void wsDsFxRevs::update(const enEngineVoice& voice, const geF3v* listeners, int listenerCount)
{
    if (m_failed)
        return;
    applyVoice(voice, listeners, listenerCount);
    // The voice is applied first, so the stream starts with this step's volume and rate instead of
    // initial values.
    if (!m_started)
    {
        m_started = true;
        start();
    }
}

void wsDsFxRevs::applyVoice(const enEngineVoice& voice, const geF3v* listeners, int listenerCount)
{
    if (m_failed)
        return;
    // Done once, at the first step that gets a table: curves, highest rate and starting place then
    // stay fixed, so a later change of voice.factor has no effect. Without a table the next step
    // tries again.
    if (!m_curveTable)
    {
        m_curveTable = voice.curveTable();
        if (!m_curveTable)
            return; // a voice being destroyed
        copyCurves(*m_curveTable);
        const double maximumRate = static_cast<double>(voice.factor * static_cast<float>(kFixedOne));
        m_maximumRate = static_cast<int>(std::trunc(std::clamp(maximumRate == maximumRate ? maximumRate : 0.0,
                                                               -kIntegerBound, kIntegerBound)));
        const std::int32_t bytes = static_cast<std::int32_t>(std::min<std::size_t>(m_sample.size() * 2, INT32_MAX));
        // A random even sample index in the first half of the sound, so voices of one file seldom
        // start together. With 4000 bytes, or 2000 samples, it lies between 0 and 1000.
        const std::int32_t index = enRandom::instance().getIntRange(0, bytes / 4) & ~1;
        m_phase = static_cast<std::uint64_t>(index) * kFixedOne;
    }

    const float g = wsDsLoudness::gain(voice.position, voice.volume, voice.nearDistance, voice.farDistance,
                                       listeners, listenerCount);
    const std::int32_t volume = wsDsLoudness::attenuation(g);
    m_volume.store(volume, std::memory_order_relaxed);
    if (volume != m_lastVolume)
    {
        m_buffer->setVolume(volume);
        m_lastVolume = volume;
    }

    // The cube keeps low revs slow: revs of 1 give 128 and revs of 0.5 only 16. With the noise bit
    // at 0 the request is then 129/256 or 17/256 of the highest rate; revs of 2 give 1025/256,
    // which setRate() cuts to the highest.
    const std::int64_t revs = roundedWithin(static_cast<double>(kRevsScale * voice.revs * voice.revs * voice.revs));
    const std::int64_t noiseBit = noise().load(std::memory_order_relaxed) & kNoiseRateBit;
    // Both factors are bounded near 2^31, so the product stays below 2^63. The added 1 keeps the
    // multiplier above zero when the revs are 0.
    setRate((noiseBit + revs + 1) * m_maximumRate / kRateShift);
}

// Draws a straight line between the two points around n. Between (0, 100) and (200, 300), n = 50
// gives 100 + 200 * 50 / 200 = 150. The search stops at the last pair, so an n beyond the final
// point continues that pair's line.
std::int64_t wsDsFxRevs::lookup(int curve, std::int64_t n) const
{
    const Curve& x = m_curveX[curve];
    const Curve& y = m_curveY[curve];
    int i = 1;
    while (i < kCurvePoints - 1 && x[i] < n)
        ++i;
    // Two points with the same x would mean a division by zero, so the later one's y is taken.
    if (x[i] == x[i - 1])
        return y[i];
    return y[i - 1] + (static_cast<std::int64_t>(y[i]) - y[i - 1]) * (n - x[i - 1]) / (x[i] - x[i - 1]);
}

void wsDsFxRevs::setRate(std::int64_t request)
{
    const std::int64_t rate = std::clamp<std::int64_t>(request, INT32_MIN, m_maximumRate);
    m_rate.store(static_cast<int>(rate), std::memory_order_relaxed);
    // Places the rate on the curves' x axis: 1536 lands halfway, and 3072 or more at kFixedOne.
    const std::int64_t n = std::min<std::int64_t>(rate * kFixedOne / kFullRate, kFixedOne);

    m_dryGain.store(static_cast<int>(lookup(3, n)), std::memory_order_relaxed);
    m_lowGain.store(static_cast<int>(lookup(4, n)), std::memory_order_relaxed);
    m_bandGain.store(static_cast<int>(lookup(5, n)), std::memory_order_relaxed);
    m_filterDamping.store(static_cast<int>(256 - lookup(0, n) / 2), std::memory_order_relaxed);
    // The frequency grows with the square of the curve's value: 800 gives q = 200 and 125 * 40000
    // / 10000 = 500.
    const std::int64_t q = lookup(1, n) / 4;
    std::int64_t frequency = 125 * q * q / 10000;
    // The step is still well above the new rate, so a quarter is taken off: 500 becomes 375.
    if (m_step.load(std::memory_order_relaxed) > rate + kBaseStep) // the revs are falling
        frequency -= frequency / 4;
    // Adds 0 to 31 from the low five bits of the noise word. The limit comes after it, so 500 + 31
    // is stored as 511.
    frequency += noise().load(std::memory_order_relaxed) & kNoiseFrequencyBits;
    m_filterFrequency.store(static_cast<int>(std::clamp<std::int64_t>(frequency, 0, kMaxFilterFrequency)),
                            std::memory_order_relaxed);
}
