#pragma once
// The plain picture banks: every bank the code or a scene names that no
// writer of its own draws, each frame a shade of the bank's own colour; the
// small car pictures and the emblems (flags, badges, cups) drawn in theirs.

#include <set>
#include <string>

// Writes every such bank not yet in the written set (lower-case names) and
// adds it there; the scenes must be written before.
bool writeDemoPictureBanks(const std::string& root, std::set<std::string>& written);
