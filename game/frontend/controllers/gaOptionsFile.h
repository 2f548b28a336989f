#pragma once

// Writes the "options" save group (broker entries flagged for the options
// file) to "options.xml" in the game-data folder, making an installed
// read-only copy writable first. The current directory is left alone, so
// later relative loads still resolve from the game's root. Every value the
// options keep is marked for them first, declared by the data or not. False,
// logged, when no write could be requested.
bool saveOptionsFile();
