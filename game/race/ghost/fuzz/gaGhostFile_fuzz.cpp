// libFuzzer target: a ghost file's container and the record in its payload.
#include "core/files/enByteReader.h"
#include "core/files/enDataBuffer.h"
#include "core/tests/enFuzzSeeds.h"
#include "game/race/ghost/gaSplineManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Builds two well-formed files, one with a looped drive and one without, so that mutation starts
// from input that gets past the container and record checks. The 14 samples are more than the four
// that interpolation needs.
std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    std::vector<std::vector<std::uint8_t>> seeds;
    for (bool loop : {false, true})
    {
        gaSplineRecord record;
        record.carType = enName("Imprezza");
        record.raceName = enName("Racetest/france2");
        record.splitTimes = {12.5f, 30.0f};
        record.spline.loop = loop;
        for (int i = 0; i < 14; ++i)
        {
            gaSplineSample sample;
            geF44m transform = geF44m::identity;
            // The seventh sample jumps to z 50, which puts one sharp outlier into an otherwise
            // straight drive.
            transform.setPosition({2.0f * i, 0.5f, i == 6 ? 50.0f : 1.0f * i});
            sample.setTransform(transform);
            sample.values[gaSplineSample::kSteering] = 0.1f * i - 0.5f;
            record.spline.insert(sample, 0.2f * (i + 1));
        }
        enDataBuffer payload;
        record.write(payload);
        // The container is three 32-bit words, the last being the payload's size in bytes,
        // followed by the payload itself.
        const std::uint32_t header[] = {gaSplineManager::kMagic, gaSplineManager::kVersion,
                                        static_cast<std::uint32_t>(payload.getSize())};
        std::vector<std::uint8_t> file(sizeof(header));
        std::memcpy(file.data(), header, sizeof(header));
        file.insert(file.end(), payload.getData(), payload.getData() + payload.getSize());
        seeds.push_back(std::move(file));
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    enByteReader bytes(data, size);
    enDataBuffer payload;
    gaSplineRecord record;
    if (readGhostContainer(bytes, payload) && readGhostRecord(payload, record))
    {
        // The times lie before the start, early on, halfway and far past the end. Reading back()
        // needs an accepted record to hold at least one time.
        for (float time : {-1.0f, 0.1f, record.spline.times.back() * 0.5f, 1e9f})
            record.spline.evaluate(time);
    }
    return 0;
}
