#pragma once
// The demo data's game files beside the stage: the race table, every roster
// car, the options, the player state and the copies of the stage that the
// race table and attract mode name.

#include <string>

class enBroker;

// Puts into the broker, for the game file, what every race needs beyond the
// stage's own set-up: a vehicle description of every roster car, the
// controls' response rates and the drivers' difficulty ranges.
void addDemoGameValues();

// Writes "RaceTable", "options" and "PlayerState" under "DataGame/", every
// roster car's models, the HUD scenes and the stage's copies, under the
// folder (which ends in "/"). The broker is emptied on the way.
bool writeDemoGameFiles(const std::string& root);

// The values as a game document ("Game" holding a "Broker", then the
// particle table's "ParticleRecords" when asked).
bool writeGameDocument(const std::string& path, const enBroker& values, bool withParticleTypes = false);
