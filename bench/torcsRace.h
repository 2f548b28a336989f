#pragma once

// TORCS (Debian's package "torcs") run as a program, never linked: a race of
// four of its robots on its 5.8 km road track in its command-line mode, which
// computes the race without drawing it and prints the simulated time. Its
// cost per car and simulated second is the three-lap race's processor time
// less the one-lap race's over their simulated times, so its loading cancels.

#include <string>

struct torcsRaceResult
{
    double cpuSeconds = 0.0;       // the child's user and system time
    double simulatedSeconds = 0.0; // as the program printed it
};

class torcsRace
{
public:
    static constexpr int kCars = 4;

    // The program's path, or empty when it is not installed.
    static std::string program();

    // Writes the race files and a home folder of their own under the folder.
    explicit torcsRace(const std::string& folder);

    // One race of the laps (1 or 3); false with the reason when it failed.
    bool run(int laps, torcsRaceResult& result, std::string& error) const;

private:
    std::string m_folder;
};
