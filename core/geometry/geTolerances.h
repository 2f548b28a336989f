#pragma once
// The tolerances every geometry routine shares, in single precision.
// A squared length at or below geEpsilon counts as zero; a squared length
// within geUnitTolerance of 1 counts as 1; geNearOne marks near-parallel units.

constexpr float geEpsilon = 0x1p-23f;               // 1.1920929e-7
constexpr float geUnitTolerance = 10.0f * 0x1p-23f; // 1.1920929e-6
constexpr float geNearOne = 1.0f - 0x1p-23f;        // 0.9999999
