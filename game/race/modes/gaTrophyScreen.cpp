/*
 * Passes the outcome of an event to the trophy screen by storing integers in the broker under
 * fixed keys, where they stay until overwritten.
 */
#include "game/race/modes/gaTrophyScreen.h"

#include "core/broker/enBroker.h"

namespace
{
constexpr const char* kTrophyWon = "Frontend/Trophy/TrophyWon";
constexpr const char* kCarUnlocked = "Frontend/Trophy/CarUnlocked";
constexpr const char* kModeOpened = "Frontend/Trophy/ModeOpened";
constexpr const char* kModeOpened2 = "Frontend/Trophy/ModeOpened2";
constexpr const char* kReturnScreen = "Frontend/Trophy/ReturnScreen";

void setInt(const char* key, std::int32_t value) { enBroker::instance().setInt(enName(key), value); }
} // namespace

// Must run before an award is worked out: the award code sets these values just for something
// newly unlocked, so an older event's car or mode would otherwise show again.
void gaTrophyScreen::clearUnlocks()
{
    setCarUnlocked(kNone);
    setModeOpened(kNone);
    setModeOpened2(kNone);
}

void gaTrophyScreen::setTrophyWon(std::int32_t trophy) { setInt(kTrophyWon, trophy); }
void gaTrophyScreen::setCarUnlocked(std::int32_t car) { setInt(kCarUnlocked, car); }
void gaTrophyScreen::setModeOpened(std::int32_t mode) { setInt(kModeOpened, mode); }
void gaTrophyScreen::setModeOpened2(std::int32_t mode) { setInt(kModeOpened2, mode); }
void gaTrophyScreen::setReturnScreen(std::int32_t screen) { setInt(kReturnScreen, screen); }
