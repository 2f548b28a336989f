#pragma once
// The demo data's files: every writer saves through these, so a file that
// cannot be written is named on the standard error and fails the run.

#include <cstddef>
#include <string>

// Saves the bytes safely; says on the standard error which file failed.
bool writeDemoFile(const std::string& path, const void* bytes, std::size_t count);

// Writes the egg lists made so far, and the markers when asked, as a scene.
bool writeSceneFile(const std::string& path, bool withMarkers);

// Saves the scene under another name ("RaceTest/France1", under the folder's
// "DataScene/"), safely; false when it cannot be read or written.
bool copyDemoScene(const std::string& root, const std::string& from, const std::string& to);
