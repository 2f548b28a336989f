#pragma once
// A stage's scene: its eggs (the landscape, the sky, the race's rules, the
// cars, the timing, the bends' calls and bales, the cameras, the drivers and
// the sounds) and its markers, and the small makers the eggs' writers share.

#include "core/geometry/geF3v.h"

#include <memory>
#include <string>

class KorlanStageShape;
class enEgg;
class enEggList;
class enXmlElement;

enEgg& addStageEgg(enEggList& list, const char* name);
enEgg& addStageEggAt(enEggList& list, const std::string& name, const geF3v& position);
// The slot runs the class, with the parameters when given.
void setStageEggSlot(enEgg& egg, int slot, const char* className, std::unique_ptr<enXmlElement> params = nullptr);

// Writes the stage's eggs and markers as its scene.
bool writeStageScene(const std::string& path, const KorlanStageShape& shape);
