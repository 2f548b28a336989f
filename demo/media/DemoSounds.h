#pragma once
// The demo's sounds: the one-shot, engine and effect sounds, the music
// tracks not compressed elsewhere and the finish jingle, each a square wave
// of 16-bit mono at 22050 Hz whose pitch follows its name, so each sounds
// apart; a whole number of periods, so loops join.

#include <string>

bool writeDemoSounds(const std::string& root);
