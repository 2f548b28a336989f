#pragma once
// What the frontend writes into the broker before a race on a demo stage.

// The given number of computer cars (the stage has car eggs for up to
// eight), their vehicle descriptions, the tyres, the drivers' profiles and
// the finishing rule.
void writeRaceSetup(int carCount);
