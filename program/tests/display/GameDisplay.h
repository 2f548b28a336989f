#pragma once
// The display, with SDL's windows, for the game's tests drawn by OpenGL:
// registered once per program however many of its files include this.
#include <gtest/gtest.h>

#include "platform/sdl/tests/DisplayEnvironment.h"

[[maybe_unused]] inline ::testing::Environment* const gameDisplay =
    ::testing::AddGlobalTestEnvironment(new sdl::testing::DisplayEnvironment(true));
