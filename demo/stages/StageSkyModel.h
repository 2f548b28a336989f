#pragma once
// The sky: a box around the camera, drawn before everything and behind it,
// one for each of the race's cloud sets, where the sky's first layer looks
// for it. Its floor is the land beyond the stage, just below the road.

#include <cstdint>
#include <string>

// The sky egg is drawn first.
constexpr std::int8_t kStageSkyDrawPriority = 6;

bool writeStageSkyModels(const std::string& root);
