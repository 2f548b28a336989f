#pragma once
// One tyre set: the twelve values the tyre model reads for a tyre type on a
// surface. All zero when made empty; makeDefault gives the set the default
// registration writes. Field names are the broker keys.

#include <array>

struct gaTyreParams
{
    static constexpr int kCount = 12;
    // The keys in field order.
    static constexpr std::array<const char*, kCount> kKeys{"PeakMu", "SoftRating", "IceRating", "WetRating",
        "ScaleFactor", "CorneringCoeff", "CorneringCoeffGradient", "PneumaticTrailCoeff", "CamberStiffness",
        "LongitudinalStiffness", "InflationStiffness", "InflationStiffnessDamping"};

    float PeakMu = 0.0f;
    float SoftRating = 0.0f;
    float IceRating = 0.0f;
    float WetRating = 0.0f;
    float ScaleFactor = 0.0f;
    float CorneringCoeff = 0.0f;
    float CorneringCoeffGradient = 0.0f;
    float PneumaticTrailCoeff = 0.0f;
    float CamberStiffness = 0.0f;
    float LongitudinalStiffness = 0.0f;
    float InflationStiffness = 0.0f;
    float InflationStiffnessDamping = 0.0f;

    static gaTyreParams makeDefault()
    {
        return {1.1f, 0.0f, 0.0f, 0.0f, 2.0f, 0.18f, -0.6f, 0.02f, -60.0f, 10000.0f, 10000.0f, 5000.0f};
    }

    // The fields in key order, for the broker's reader and writer.
    std::array<float*, kCount> fields()
    {
        return {&PeakMu, &SoftRating, &IceRating, &WetRating, &ScaleFactor, &CorneringCoeff,
            &CorneringCoeffGradient, &PneumaticTrailCoeff, &CamberStiffness, &LongitudinalStiffness,
            &InflationStiffness, &InflationStiffnessDamping};
    }

    friend bool operator==(const gaTyreParams&, const gaTyreParams&) = default;
};
