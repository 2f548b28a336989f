#pragma once
// What the game program installs before its entry runs: the classes of the
// libraries above the framework, and the parts built apart from the
// framework. Shared with the in-process race runs, which set the game up as
// the program does. Once per process.

// Before anything resets the world.
void installKorlanPrototypeMakers();
// The parts built apart from the framework that exist so far.
void installKorlanSubsystems();
