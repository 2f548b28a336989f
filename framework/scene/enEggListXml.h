#pragma once

#include <memory>

class enXmlElement;

// The egg-list sections of scene files. Every stored version is read
// ("EggLists" V1, "EggLists_Version2", "EggLists_Version3",
// "EggLists_Version4"); only version 4 is written. Each list read replaces
// the manager's list of that name. Readers report failure only through their
// result and keep what they took in before it (the egg being read included,
// with its defaults); they log nothing.

// The "EggLists_Version4" element of every list in name-id order; none when
// the manager has no list entries at all.
std::unique_ptr<enXmlElement> writeEggLists();

bool readEggListsV1(const enXmlElement& section);
bool readEggListsV2(const enXmlElement& section);
bool readEggListsV3(const enXmlElement& section);
bool readEggListsV4(const enXmlElement& section);
