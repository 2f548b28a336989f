#pragma once
// Where the demo's media files go, and the small sums their writers share.
// The data's names are found whatever their case, so one name must map to
// one folder: each part of a path takes the spelling of an entry already
// there, else its own (and the folder is made).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

std::string demoLowered(std::string_view text);
std::filesystem::path demoFoldedPath(const std::string& root, std::string_view relative);
// A name's own small number: the same name gives the same colour and pitch.
std::uint32_t demoNameHash(std::string_view name);

bool writeDemoBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// The files an earlier version wrote for the same names would be found first.
void removeEarlierDemoFile(const std::string& root, const std::string& name, const char* extension);
