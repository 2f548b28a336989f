#pragma once
// Small models of boxes in one colour: the props the scenes name and the
// cups' trophies.

#include "core/geometry/geF3v.h"

#include <string>

// A source model of a plain box of the colour between the corners, its
// one mesh named as the model.
bool writeBoxModel(const std::string& path, const char* name, const geF3v& low, const geF3v& high,
                   const float (&colour)[3]);
// A trophy of boxes in the colour, standing on the origin: base, stem, a
// bowl wider than both and two handles; about 0.6 units wide, 0.9 high.
bool writeTrophyModel(const std::string& path, const char* name, const float (&colour)[3]);
