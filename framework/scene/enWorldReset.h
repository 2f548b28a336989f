#pragma once

#include "framework/app/enPrototypeMakers.h"

#include <span>

// The world reset that loading the "Game" file runs, and game start. The
// reset empties and refills the broker (with its built-in defaults), the
// behaviour registry and the parameter-set registry, and clears the scene,
// the fader, the clocks and the particle records. Main thread only.

// The broker's built-in defaults, then the game hook's start; its answer.
bool startGame();
// In order: the hook's pre-reset, behaviour registry emptied, broker emptied
// and given its defaults, fader, clocks, scene reset, particle records, the
// engine's behaviours, the game's behaviours, parameter-set registry
// emptied, the engine's parameter sets, the game's parameter sets.
void resetWorld();
// Appends a prototype of each of the 48 engine behaviour classes that is built.
void registerEngineBehaviours();
// Appends a prototype of each of the engine's parameter-set classes that is built.
void registerEngineValueTypes();

// The classes those two register, in order.
std::span<const enPrototypeName> engineBehaviourNames();
std::span<const enPrototypeName> engineValueTypeNames();
