// Test helpers for the sound layer: a temporary working folder with an
// audio folder, ".wav" writers, the headless mixer reset, an empty broker
// with sound on, the hub emptied and listeners placed through the cameras.
#pragma once

#include "core/broker/enBroker.h"
#include "core/graphics/enCameraManager.h"
#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/playback/enSoundManager.h"
#include "media/sound/wsDsFxRevs.h"
#include "platform/dshow/dshowFileReader.h"
#include "platform/dshow/dshowMachine.h"
#include "platform/dsound/dsBackend.h"
#include "platform/dsound/headless/dsHeadlessMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace soundTest
{

struct WaveSpec
{
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    const char* riff = "RIFF";
    const char* wave = "WAVE";
    const char* fmt = "fmt ";
};

inline void putU16(std::string& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void putU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The canonical 44-byte header and the samples after it.
inline std::string waveBytes(const std::vector<std::int16_t>& samples, const WaveSpec& format = {})
{
    std::string bytes(44, '\0');
    std::memcpy(&bytes[0], format.riff, 4);
    std::memcpy(&bytes[8], format.wave, 4);
    std::memcpy(&bytes[12], format.fmt, 4);
    std::memcpy(&bytes[36], "data", 4);
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    putU32(bytes, 4, 36 + dataSize);
    putU32(bytes, 16, 16);
    putU16(bytes, 20, 1);
    putU16(bytes, 22, format.channels);
    putU32(bytes, 24, format.rate);
    putU32(bytes, 28, format.rate * format.channels * format.bits / 8);
    putU16(bytes, 32, static_cast<std::uint16_t>(format.channels * format.bits / 8));
    putU16(bytes, 34, format.bits);
    putU32(bytes, 40, dataSize);
    bytes.append(reinterpret_cast<const char*>(samples.data()), dataSize);
    return bytes;
}

// The left channel of the mixer's interleaved output, frames [from, to).
inline std::vector<std::int16_t> leftOf(const std::vector<std::int16_t>& output, std::size_t from, std::size_t to)
{
    std::vector<std::int16_t> left;
    for (std::size_t frame = from; frame < to && frame * 2 < output.size(); ++frame)
        left.push_back(output[frame * 2]);
    return left;
}

// The pitch of a sound by its rising zero crossings, each counted only once
// the sound went below -threshold and came back above +threshold, so small
// ripples and noise do not add crossings; Hz at 44100 frames a second.
inline double crossingFrequency(const std::vector<std::int16_t>& samples, int threshold)
{
    int crossings = 0;
    bool low = false;
    for (const std::int16_t sample : samples)
    {
        if (sample < -threshold)
            low = true;
        else if (low && sample > threshold)
        {
            low = false;
            ++crossings;
        }
    }
    return samples.empty() ? 0.0 : crossings * 44100.0 / double(samples.size());
}

inline int peakOf(const std::vector<std::int16_t>& samples)
{
    int peak = 0;
    for (const std::int16_t sample : samples)
        peak = std::max(peak, std::abs(int(sample)));
    return peak;
}

class SoundFixture : public fileTest::TempFolder
{
protected:
    void SetUp() override
    {
        fileTest::TempFolder::SetUp();
        resetWorld();
        enBroker::instance().setBool(enName("Sound/Enabled"), true);
        log.clear(); // the store's first entry logs its memory
    }

    void TearDown() override
    {
        resetWorld();
        fileTest::TempFolder::TearDown();
    }

    static void resetWorld()
    {
        dsHeadlessMachine::current().reset();
        dshowMachine::current().reset();
        dshowMachine::current().setPaced(false);
        dshowSetFileReader(nullptr);
        enBroker::instance().clear();
        enSoundManager& hub = enSoundManager::instance();
        hub.reset();
        hub.clearReleased();
        enCameraManager::instance().reset();
        enDebugPrimitives::instance().clear();
        wsDsFxRevs::noise().store(0);
    }

    // A sound file "dataaudio/<name>.wav".
    void writeSound(const std::string& name, const std::string& bytes)
    {
        fileTest::writeAll(m_root / "dataaudio" / (name + ".wav"), bytes);
    }

    // Listeners at the positions, copied into the hub as each step does.
    static void setListeners(const std::vector<geF3v>& positions)
    {
        enCameraManager& cameras = enCameraManager::instance();
        cameras.setCamerasInUse(static_cast<int>(positions.size()));
        for (std::size_t i = 0; i < positions.size(); ++i)
            cameras.getCamera(static_cast<int>(i)).current.setPosition(positions[i]);
        enSoundManager::instance().update();
    }

    static void setEnabled(bool on) { enBroker::instance().setBool(enName("Sound/Enabled"), on); }
    static bool enabled() { return enBroker::instance().getBool(enName("Sound/Enabled")); }

    dsHeadlessMachine& machine = dsHeadlessMachine::current();
    enLogCapture log;
};

// A device of the headless mixer, for the players tested without a manager.
inline std::unique_ptr<dsDevice> headlessDevice()
{
    std::unique_ptr<dsDevice> device;
    EXPECT_EQ(dsCreateDevice(device), dsError::Ok);
    return device;
}

} // namespace soundTest
