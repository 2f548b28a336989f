#pragma once
// Music in the formats a game's data holds it, made through the same
// libraries that play it: the frontend's first track as MIDI (with its own
// DLS bank), the menus' as MP3. Every other track stays a wave loop
// (DemoSounds).

#include <string>
#include <string_view>

// Whether the track (a name under the audio folder) is written here.
bool isCompressedDemoTrack(std::string_view name);

bool writeDemoMusic(const std::string& root);
