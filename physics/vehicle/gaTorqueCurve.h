#pragma once
// The engine's torque table: points (x, y) in increasing x, read between
// points on straight lines and held flat beyond the ends. x is the engine
// speed as a fraction of the rev limit, y the fraction of peak torque.

#include <cstdint>
#include <span>
#include <vector>

struct gaTorqueEntry
{
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const gaTorqueEntry&, const gaTorqueEntry&) = default;
};

class gaTorqueCurve
{
public:
    gaTorqueCurve() = default;
    // The first count entries; a negative count gives an empty curve.
    gaTorqueCurve(std::span<const gaTorqueEntry> entries, std::int32_t count);

    void assign(std::span<const gaTorqueEntry> entries, std::int32_t count);
    // The y at x; 0 for an empty curve, which has nothing to give.
    float evaluate(float x) const;

    std::int32_t count() const { return static_cast<std::int32_t>(m_entries.size()); }
    const std::vector<gaTorqueEntry>& entries() const { return m_entries; }

    friend bool operator==(const gaTorqueCurve&, const gaTorqueCurve&) = default;

private:
    std::vector<gaTorqueEntry> m_entries;
};
