/*
 * Remembers a car per player and class as broker integers. store finds the class from the car
 * itself, while read is told the class; both go through key, so they meet at the same name.
 */
#include "game/race/modes/gaLastChosenCar.h"

#include "core/broker/enBroker.h"
#include "game/race/player/gaPlayerState.h"

namespace
{
constexpr const char* kPlayerWord = "PlayerT";
constexpr const char* kCarWord = "Car";

bool lastChosenCarValidClass(std::int32_t carClass) { return carClass >= 0 && carClass < gaLastChosenCar::kClassCount; }
} // namespace

gaLastChosenCar::gaLastChosenCar(const char* prefix) : m_prefix(std::string(prefix) + kPlayerWord) {}

enName gaLastChosenCar::key(std::int32_t player, std::int32_t carClass)
{
    const std::string suffix = std::string(kCarWord) + (player == 0 ? "0" : "1");
    // Class 2 and player 1 give "PlayerT3Car1" after the mode's prefix. The sum is made in 64
    // bits, so it cannot overflow.
    return m_key.make(m_prefix, std::int64_t{carClass} + 1, suffix);
}

void gaLastChosenCar::store(std::int32_t player, std::int32_t car)
{
    const std::int32_t carClass = gaPlayerState::instance().getCarClass(car);
    // A car whose class is outside 0 to 2 is ignored, leaving the earlier choices unchanged.
    if (lastChosenCarValidClass(carClass))
        enBroker::instance().setInt(key(player, carClass), car);
}

std::int32_t gaLastChosenCar::read(std::int32_t player, std::int32_t carClass)
{
    return lastChosenCarValidClass(carClass) ? enBroker::instance().getInt(key(player, carClass)) : 0;
}
