#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "framework/app/wsThread.h"
#include "platform/dsound/dsDevice.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class enEngineCurveTable;
class enEngineVoice;

// The sound of one car's engine: a worker thread synthesises a continuous
// 16-bit stream from one short mono sample into a two-second looping buffer,
// reading the sample at a speed that follows the revs and passing it through
// a state-variable filter whose frequency, damping and mix follow the
// voice's curves. The buffer signals the thread every 2940 bytes (1/30 s);
// the thread keeps its writing 12016 bytes ahead of the play cursor.
// Integer-only and allocation-free once made. The main thread writes the
// volume, rate and filter values as whole atomic words, without a lock; the
// thread reads them at each refill. Stop (requestStop), join, then destroy.
class wsDsFxRevs : public wsThread
{
public:
    static constexpr std::uint32_t kStreamBytes = 176400;
    static constexpr std::uint32_t kFirstFillBytes = 8820;
    static constexpr std::uint32_t kNotifySpacing = 2940;
    static constexpr std::uint32_t kFirstNotify = 2684;
    static constexpr int kNotifyCount = 60;
    static constexpr std::uint32_t kLeadTarget = 12016;
    static constexpr std::uint32_t kSteadyLeadLow = 5752;
    static constexpr std::uint32_t kSteadyLeadHigh = 6008;
    static constexpr std::uint32_t kRestartLead = 17640; // restart above this
    static constexpr int kBaseStep = 896;                 // 0.21875 source samples per output sample
    static constexpr int kFixedShift = 12;
    static constexpr int kFixedOne = 1 << kFixedShift;    // 12-bit fixed point
    static constexpr int kCurves = 6;
    static constexpr int kCurvePoints = 10;

    using Curve = std::array<std::uint16_t, kCurvePoints>;

    explicit wsDsFxRevs(dsDevice& device);
    ~wsDsFxRevs() override;

    // Loads the sample and builds the stream buffer; false when that failed.
    bool create(const enEngineVoice& voice);
    // Once per step on the main thread: applyVoice, and the first one starts the thread.
    void update(const enEngineVoice& voice, const geF3v* listeners, int listenerCount);
    // Volume and rate from the voice; the first call also takes its curves,
    // maximum rate and a random starting point in the sample.
    void applyVoice(const enEngineVoice& voice, const geF3v* listeners, int listenerCount);
    // The stream ends at its next wake, which this gives it at once.
    void requestStop();
    // Silent, stopped, released; the thread must be joined.
    void destroy();

    // The thread's work, one piece at a time (tests drive them directly).
    void firstFill();
    void serviceNotification();
    // count samples of the stream into output.
    void mix(std::int16_t* output, int count);
    // The revs-driven part of the speed, cut to the maximum, and the filter
    // and gains of the curves there.
    void setRate(std::int64_t request);
    // From the voice's table; on the first update.
    void copyCurves(const enEngineCurveTable& table);
    void setMaximumRate(int maximumRate) { m_maximumRate = maximumRate; }
    void setPhase(std::uint64_t phase) { m_phase = phase; }

    // Shared by every stream and the main thread; a lost update only changes the noise.
    static std::atomic<std::uint16_t>& noise();

    bool failed() const { return m_failed; }
    bool started() const { return m_started; }
    std::uint32_t writePosition() const { return m_writePosition; }
    std::int32_t volume() const { return m_volume.load(std::memory_order_relaxed); }
    int rate() const { return m_rate.load(std::memory_order_relaxed); }
    int maximumRate() const { return m_maximumRate; }
    int filterFrequency() const { return m_filterFrequency.load(std::memory_order_relaxed); }
    int filterDamping() const { return m_filterDamping.load(std::memory_order_relaxed); }
    int dryGain() const { return m_dryGain.load(std::memory_order_relaxed); }
    int lowGain() const { return m_lowGain.load(std::memory_order_relaxed); }
    int bandGain() const { return m_bandGain.load(std::memory_order_relaxed); }
    std::uint64_t phase() const { return m_phase; }
    std::size_t sampleCount() const { return m_sample.size(); }

protected:
    void run() override;

private:
    // The curve's value at n: straight lines between its points.
    std::int64_t lookup(int curve, std::int64_t n) const;
    // count bytes from the scratch block into the buffer at offset.
    void write(std::uint32_t offset, std::uint32_t bytes);
    bool stopping() const { return m_stop.load() || stopRequested.load(); }

    dsDevice& m_device;
    std::unique_ptr<dsBuffer> m_buffer;
    std::shared_ptr<dsEvent> m_event;
    std::shared_ptr<const enEngineCurveTable> m_curveTable; // held, never the voice
    std::vector<std::int16_t> m_sample;
    std::vector<std::int16_t> m_scratch;
    enName m_sound;
    std::uint32_t m_writePosition = 0; // bytes; the thread's
    std::atomic<std::int32_t> m_volume{-10000};    // hundredths of a decibel, wanted
    std::int32_t m_lastVolume = -10000;             // given to the buffer
    bool m_failed = true;
    bool m_started = false;
    std::atomic<bool> m_stop{false};
    std::array<Curve, kCurves> m_curveX{};
    std::array<Curve, kCurves> m_curveY{};
    int m_maximumRate = 6144;                        // 12-bit fixed point
    std::atomic<int> m_rate{0};                      // 12-bit fixed point
    std::atomic<std::int64_t> m_step{kFixedOne};     // of the last refill
    std::uint64_t m_phase = 0;                       // 12-bit fixed point sample position; the thread's
    std::int32_t m_filterLow = 0;                    // the thread's
    std::int32_t m_filterBand = 0;                   // the thread's
    std::atomic<int> m_filterFrequency{512};         // [0, 511] once set
    std::atomic<int> m_filterDamping{256};
    std::atomic<int> m_dryGain{0};
    std::atomic<int> m_lowGain{0};
    std::atomic<int> m_bandGain{0};
};
