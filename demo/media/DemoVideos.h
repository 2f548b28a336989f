#pragma once
// The title's videos: the first in MPEG-1 and the second in AVI (motion
// JPEG), each a sweep from black to its tint and back with a tone, made
// through the same libraries that play them; the rest a second of a colour
// sweep in our own video format.

#include <string>
#include <string_view>

// Whether the video (a name under the video folder) is compressed.
bool isCompressedDemoVideo(std::string_view name);

bool writeDemoVideos(const std::string& root);
