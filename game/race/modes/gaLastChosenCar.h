#pragma once

#include "game/race/data/gaBrokerKey.h"

#include <cstdint>
#include <string>

// The car each player last chose for each class in one game mode, so the
// vehicle select screen offers it again: the Int prefix + "PlayerT" +
// (class + 1) + "Car" + player ("Korlan/PlayerT2Car0"), player 0 or 1 (any
// other counts as 1, as for the set-ups and quick races). The class of a
// stored car is its roster class. Keys carry no save flag of their own: the
// data that declares them puts them into "PlayerState". Main thread only.
class gaLastChosenCar
{
public:
    static constexpr std::int32_t kClassCount = 3;

    explicit gaLastChosenCar(const char* prefix);

    // Under the car's roster class.
    void store(std::int32_t player, std::int32_t car);
    // 0 for a class other than 0 to 2.
    std::int32_t read(std::int32_t player, std::int32_t carClass);

private:
    enName key(std::int32_t player, std::int32_t carClass);

    std::string m_prefix; // with "PlayerT"
    gaBrokerKey m_key;
};
