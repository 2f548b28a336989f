#pragma once
// One vehicle's sample record: running sums over the sub-steps of values of
// the car and of each of its wheels, for the tuning graphers and the output
// record. The samplers that accumulate them belong to the graphers, which
// this game does not carry, so the windows stay empty and read 0.

#include <array>
#include <cstdint>

class gaVehicle;

struct gaSampleWindow
{
    float sum = 0.0f;
    std::int32_t count = 0;

    // sum / count; 0 while nothing was sampled.
    float value() const { return count > 0 ? sum / static_cast<float>(count) : 0.0f; }
};

class gaVehicleSampleRecord
{
public:
    static constexpr int kVehicleWindows = 3;
    static constexpr int kWheelWindows = 2;
    static constexpr int kWheelCount = 4;

    explicit gaVehicleSampleRecord(gaVehicle& vehicle) : m_vehicle(&vehicle) {}

    // The record's per-step and per-vehicle operations, in the order the
    // registry runs them.
    void beginStep() {}
    void sampleFirst() {}
    void sampleSecond() {}
    void sampleThird() {}

    gaVehicle& vehicle() const { return *m_vehicle; }
    const gaSampleWindow& window(int i) const { return m_windows[static_cast<std::size_t>(i)]; }
    const gaSampleWindow& wheelWindow(int wheel, int i) const
    {
        return m_wheelWindows[static_cast<std::size_t>(wheel)][static_cast<std::size_t>(i)];
    }

private:
    gaVehicle* m_vehicle;
    std::array<gaSampleWindow, kVehicleWindows> m_windows{};
    std::array<std::array<gaSampleWindow, kWheelWindows>, kWheelCount> m_wheelWindows{};
};
