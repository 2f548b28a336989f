#pragma once
// The sound hardware the headless backend pretends to have: a software mixer
// whose clock only moves when a test advances it or a real output pulls
// frames from it; both mix alike. Each advance moves every playing buffer's cursor at its own
// frequency, signals the notifications its cursor crossed at once, stops a
// buffer that plays once at its end, and mixes into a 44100 Hz 16-bit stereo
// output at each buffer's volume (gain 10^(volume / 2000)). It keeps a record
// of every buffer made since the last reset and fails any operation on
// request. Safe to call from any thread.
#include "platform/dsound/dsTypes.h"
#include "platform/dsound/dsBuffer.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// The operations a test can make fail.
enum class dsHeadlessOp
{
    createDevice,
    getCaps,
    setCooperativeLevel,
    createPrimary,
    setFormat,
    getFormat,
    createBuffer,
    duplicate,
    lock,
    play,
    getStatus,
    queryNotify,
    setNotify,
    query8,
    count
};

// One buffer as the mixer sees it, with what was done to it.
struct dsHeadlessBufferState
{
    dsBufferDesc desc;
    dsWaveFormat format;
    std::shared_ptr<std::vector<std::uint8_t>> memory; // shared by duplicates
    bool primary = false;
    bool duplicate = false;
    std::uint32_t position = 0;  // play cursor, bytes
    std::uint64_t fraction = 0;  // frames owed to the cursor, in 1/44100 steps
    // Written under the machine's mutex; read without it by a status query,
    // asked of every one-shot sound each step.
    std::atomic<bool> playing = false;
    std::atomic<bool> looping = false;
    bool released = false;
    bool notifyQueried = false;
    std::int32_t volume = kDsVolumeMax;
    std::uint32_t frequency = kDsFrequencyOriginal;
    std::vector<dsNotifyPosition> notifications; // sorted by offset

    int plays = 0;
    int stops = 0;
    int volumeSets = 0;
    int frequencySets = 0;
    int positionSets = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> locks; // (offset, bytes) of each lock

    std::uint32_t size() const { return memory ? static_cast<std::uint32_t>(memory->size()) : 0; }
};

class dsHeadlessMachine
{
public:
    // The one machine of the process.
    static dsHeadlessMachine& current();

    // Forgets buffers, failures, output and options; the clock starts again.
    void reset();

    // The operation answers code the next `times` calls (-1: every call).
    void fail(dsHeadlessOp op, dsResult code, int times = -1);
    // The code of this call, counting it.
    dsResult take(dsHeadlessOp op);

    // 3D buffers asking for no virtualisation get the success code saying so.
    void setNoVirtualisation(bool on);
    bool noVirtualisation();

    // Moves the clock by frames of output (44100 a second).
    void advance(std::uint32_t frames);
    // The same for a real output: the mix of those frames goes to output
    // (2 x frames samples, left and right interleaved), not to the record.
    void pull(std::int16_t* output, std::uint32_t frames);
    std::uint64_t clockFrames();
    // Waits without limit until the clock has reached frames (a test's way to
    // meet a real output without sleeping).
    void waitForClock(std::uint64_t frames);
    // The output mixed since the last take, left and right interleaved.
    std::vector<std::int16_t> takeOutput();

    // Every buffer made since the reset, in creation order.
    std::vector<std::shared_ptr<dsHeadlessBufferState>> buffers();
    std::shared_ptr<dsHeadlessBufferState> lastBuffer();
    // Waits without limit until the buffer was locked count times in all
    // (a test's way to meet a worker thread without sleeping).
    void waitForLocks(const dsHeadlessBufferState& buffer, std::size_t count);
    // The same for the times its play cursor was set.
    void waitForPositionSets(const dsHeadlessBufferState& buffer, int count);
    int countPlaying();
    dsWaveFormat primaryFormat();

    // For the backend's objects.
    std::mutex& mutex() { return m_mutex; }
    void addBuffer(const std::shared_ptr<dsHeadlessBufferState>& state);   // under mutex()
    void setPrimaryFormat(const dsWaveFormat& format);                     // under mutex()
    dsWaveFormat primaryFormatLocked() const { return m_primaryFormat; }   // under mutex()
    dsResult takeLocked(dsHeadlessOp op);                                  // under mutex()
    // True while the operation may be made to fail: only then must a call of
    // it take the mutex to count itself.
    bool mayFail(dsHeadlessOp op) const { return m_armed[static_cast<std::size_t>(op)].load(); }
    bool noVirtualisationLocked() const { return m_noVirtualisation; }     // under mutex()
    void bufferChanged() { m_bufferChanged.notify_all(); }                 // under mutex()

private:
    static constexpr std::size_t kOps = static_cast<std::size_t>(dsHeadlessOp::count);
    static constexpr std::size_t kMaxOutputFrames = 10 * kDsOutputRate; // older frames are dropped
    static constexpr std::size_t kReleasedKept = 256; // released records kept past this many are dropped

    // Mixes frames into output and moves the clock; under m_mutex.
    void mixLocked(std::int16_t* output, std::uint32_t frames);

    std::mutex m_mutex;
    std::condition_variable m_bufferChanged; // a lock or a cursor set
    std::condition_variable m_clockMoved;
    std::array<dsResult, kOps> m_codes{};
    std::array<int, kOps> m_remaining{};
    std::array<std::atomic<bool>, kOps> m_armed{}; // m_remaining != 0, readable without the mutex
    bool m_noVirtualisation = false;
    std::uint64_t m_clock = 0;
    // The mix being summed, kept between mixes so the audio thread does not allocate each time.
    std::vector<float> m_mix;
    std::vector<std::int16_t> m_output;
    std::vector<std::shared_ptr<dsHeadlessBufferState>> m_buffers;
    dsWaveFormat m_primaryFormat{kDsFormatPcm, 2, 22050, 88200, 4, 16, 0};
};
