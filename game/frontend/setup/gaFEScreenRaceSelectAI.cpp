/*
 * Lets the player browse a grid of races, with a row per mode and a remembered entry in each row.
 * start() builds the row titles and counts the open challenges before it places the highlight,
 * because setCurrentRace() holds the entry to those counts. update() sends left and right to
 * changeRow() or changeEntry() by the active control, and both end in refresh(), which republishes
 * the race's details and the network session state. select() turns row and entry into a race
 * number with currentRace() and stores it for the mode in progress.
 */
#include "game/frontend/setup/gaFEScreenRaceSelectAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "framework/playback/enSoundManager.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/hud/gaHudWidget.h"
#include "game/race/modes/gaChallengeMode.h"
#include "game/race/player/gaPlayerState.h"
#include "physics/simulation/gaPhysicsNetwork.h"

#include <algorithm>
#include <cstdio>

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

// The list behind this key does more than show titles: its length is what stops changeRow() at the
// last open row.
constexpr const char* kRaceListKey = "Frontend/RaceSelect/RaceList";
constexpr const char* kChallengeFormat = "Frontend/RaceSelect/Challenge%d";
// Receives the row number, not a race number.
constexpr const char* kRaceSelectRaceKey = "Frontend/RaceSelect/Race";
constexpr const char* kRowTextKey = "Frontend/RaceSelect/RowText"; // the row's name, for the scene
constexpr const char* kRaceSelectButtonFormat = "Frontend/RaceSelect/Button%dXPos";
constexpr const char* kImage1Key = "Frontend/RaceSelect/RaceImage1";
constexpr const char* kImage2Key = "Frontend/RaceSelect/RaceImage2";
constexpr const char* kRaceNameKey = "Frontend/RaceSelect/RaceName";
constexpr const char* kRaceSelectLogoKey = "Frontend/RaceSelect/Logo";
constexpr const char* kModeLeftKey = "Frontend/RaceSelect/ModeLeftArrow";
constexpr const char* kModeRightKey = "Frontend/RaceSelect/ModeRightArrow";
constexpr const char* kRaceSelectLeftKey = "Frontend/RaceSelect/LeftArrow";
constexpr const char* kRaceSelectRightKey = "Frontend/RaceSelect/RightArrow";
constexpr const char* kRaceSelectBestTimeKey = "Frontend/RaceSelect/BestTime";
constexpr const char* kDistanceKey = "Frontend/RaceSelect/Distance";
constexpr const char* kRatingKey = "Frontend/RaceSelect/Rating";
using gaFrontendSharedNames::kYValueKey;
using gaFrontendSharedNames::kXValueKey;
constexpr const char* kNetworkTrackKey = "Frontend/Network/Track";
using gaFrontendSharedNames::kVehiclePlayerKey;
using gaFrontendSharedNames::kBrowseSound;

constexpr std::int32_t kActiveRowChooser = 1;
constexpr std::int32_t kActiveRaceChooser = 2;
constexpr std::int32_t kSelectRow = 1;
constexpr std::int32_t kSelectRace = 2;

constexpr std::int32_t kFirstChallengeShown = 2;
constexpr std::int32_t kLastChallenge = 11;
constexpr std::int32_t kChallengeWon = 1;
// With all challenges open the row covers entries 0 to 10, which are races 25 to 35.
constexpr std::int32_t kAllChallengeEntries = 11;

// Matches the challenge row, the longest one with up to 11 entries; the legs need 10 and the other
// rows 3.
constexpr std::int32_t kButtons = 11;

// Texts: the row titles, the race names, distance and rating.
constexpr std::int32_t kRaceSelectScreenTexts = 9;
// The position in this array is the row number, so the order matters and the count has to stay
// equal to kCupRows.
constexpr std::int32_t kCupTitleVariants[] = {28, 3, 4, 27, 29};
using gaFrontendSharedNames::kModeTexts;
constexpr std::int32_t kChallengeTitle = 5;
constexpr std::int32_t kKorlanTitle = 3;
constexpr std::int32_t kInvitationTitle = 4;
using gaFrontendSharedNames::kRaceNames;
constexpr std::int32_t kChallengeNames = 39;
// Added to a record's name number for every row but the championship's, whose names start at text
// 0 of the same table as the cups'.
constexpr std::int32_t kNameOffset = 10;
constexpr std::int32_t kDistanceText = 11;
constexpr std::int32_t kKilometresText = 21;
constexpr std::int32_t kRatingText = 12;
// A rating of 0 reads text 13, a rating of 2 reads text 15.
constexpr std::int32_t kFirstRatingWord = 13;
using gaFrontendSharedNames::kInvitationLogo;

using gaFrontendScreenIds::kNetworkHostScreen;
using gaFrontendScreenIds::kQuickRaceScreen;
using gaFrontendScreenIds::kQuickRace2Screen;
using gaFrontendScreenIds::kVehicleSelectScreen;
using gaFrontendScreenIds::kGameSelectScreen;
using gaFrontendScreenIds::kMultiplayerSelectScreen;

// Any status other than kChallengeWon counts as not won. The argument is an offset from
// kWinChallenges, and countChallenges() passes 2 to 11.
bool challengeWon(std::int32_t challenge)
{
    return gaProgress::instance().getWinStatus(gaProgress::kWinChallenges + challenge) == kChallengeWon;
}

} // namespace

gaFEScreenRaceSelectAI::gaFEScreenRaceSelectAI() : enAI(enName(kClassName))
{
}

gaFEScreenRaceSelectAI::~gaFEScreenRaceSelectAI() = default;

std::unique_ptr<enAI> gaFEScreenRaceSelectAI::create() const
{
    return std::make_unique<gaFEScreenRaceSelectAI>();
}

void gaFEScreenRaceSelectAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    if (enUIBrokerAccess::instance().getActive() == Controller::kNothing)
        m_controller->setActiveControl(kActiveRowChooser);
    // The order matters: the challenge count has to be known before setCurrentRace(), or an open
    // challenge would be held to the initial count of one entry.
    buildModeList();
    countChallenges();

    gaFrontendSettings& settings = gaFrontendSettings::instance();
    // A network game takes precedence over quick-race mode, and both over the stored race number.
    // select() and back() test in the same order, so the highlight is read from the place the
    // choice is written to.
    if (gaRaceData::instance().getNetworkBrowse())
        setCurrentRace(getInt(kNetworkTrackKey));
    else if (settings.getInQuickRaceMode())
        setCurrentRace(settings.getQuickRaceTrack());
    else
        setCurrentRace(gaRaceData::instance().getRaceId());

    writeXYButton();
    setInt(kRaceSelectRaceKey, m_row);
    // The flag stays set until the first update() that finds no pending screen change clears it.
    settings.setXYButtonForcePosition(true);
    refresh();
    updateButtonPositions();
}

// Titles 0 to 5, the cups and the challenges, are present on every visit and line up with rows 0
// to 5. The championship and the invitation are added only once open; with neither, the six titles
// end the browsing at row 5.
void gaFEScreenRaceSelectAI::buildModeList() const
{
    enStringList list;
    for (std::int32_t variant : kCupTitleVariants)
        list.emplace_back(text(kRaceSelectScreenTexts, variant).c_str());
    list.emplace_back(text(kModeTexts, kChallengeTitle).c_str());
    m_controller->setActiveControl(kActiveRaceChooser);
    if (gaProgress::instance().isKorlanOpen())
        list.emplace_back(text(kModeTexts, kKorlanTitle).c_str());
    if (gaProgress::instance().isInvitationOpen())
        list.emplace_back(text(kModeTexts, kInvitationTitle).c_str());
    enBroker::instance().setStringList(enName(kRaceListKey), std::move(list));
}

// Publishes a won flag for challenges 2 to 11 and works out how many entries the challenge row
// offers. The highest won challenge decides, gaps included: with 2 and 5 won the row has 5
// entries, races 25 to 29. With none won one entry remains, so the row is not empty.
void gaFEScreenRaceSelectAI::countChallenges()
{
    std::int32_t entries = 1;
    for (std::int32_t n = kFirstChallengeShown; n <= kLastChallenge; ++n)
    {
        char key[64];
        std::snprintf(key, sizeof key, kChallengeFormat, static_cast<int>(n));
        setBool(key, challengeWon(n));
        // The last challenge is left out here because winning it is handled after the loop,
        // together with the cheat.
        if (n < kLastChallenge && challengeWon(n))
            entries = n;
    }
    // Either condition opens the whole row, whatever number the loop arrived at.
    if (challengeWon(kLastChallenge) || gaProgress::instance().cheatUnlocks(gaProgress::kUnlockChallenges))
        entries = kAllChallengeEntries;
    m_entryCount[kChallengeRow] = entries;
}

// Reverses setCurrentRace(). Row 2 with entry 1 gives 10 + 2 * 3 + 1 = 17, and the challenge row
// with entry 3 gives 25 + 3 = 28.
std::int32_t gaFEScreenRaceSelectAI::currentRace() const
{
    const std::int32_t entry = m_selected[static_cast<std::size_t>(m_row)];
    if (m_row < kCupRows)
        return kFirstCupRace + m_row * kRacesPerCup + entry;
    if (m_row == kChallengeRow)
        return kFirstChallengeRace + entry;
    if (m_row == kChampionshipRow)
        return entry;
    return kFirstInvitationRace + entry;
}

void gaFEScreenRaceSelectAI::setCurrentRace(std::int32_t race)
{
    // These values remain when no range below matches, which puts a negative or too large number
    // on the first leg.
    std::int32_t row = kChampionshipRow;
    std::int32_t entry = 0;
    if (race >= 0 && race < kFirstCupRace)
        entry = race;
    else if (race >= kFirstCupRace && race < kFirstChallengeRace)
    {
        // Quotient and remainder split the number into cup and race: for race 17 the distance from
        // the first cup race is 7, giving row 2 and entry 1.
        row = (race - kFirstCupRace) / kRacesPerCup;
        entry = (race - kFirstCupRace) % kRacesPerCup;
    }
    else if (race >= kFirstChallengeRace && race < kFirstInvitationRace)
    {
        row = kChallengeRow;
        entry = race - kFirstChallengeRace;
    }
    else if (race >= kFirstInvitationRace && race < gaPlayerState::kRaceCount)
    {
        row = kInvitationRow;
        entry = race - kFirstInvitationRace;
    }
    // The highlight can therefore differ from the race asked for: with three challenges open, race
    // 30 wants entry 5 but gets entry 2, and currentRace() then returns 27. Every count is at
    // least 1, so the result does not go below 0.
    m_row = row;
    // A challenge not yet open is shown up to the row's last open entry.
    m_selected[static_cast<std::size_t>(row)] = std::min(entry, m_entryCount[static_cast<std::size_t>(row)] - 1);
}

void gaFEScreenRaceSelectAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    gaFrontendSettings::instance().setXYButtonForcePosition(false);
    // Read before process() runs, so the press is matched with the control that was active ahead
    // of it.
    const std::int32_t active = enUIBrokerAccess::instance().getActive();
    switch (m_controller->process(true))
    {
    // Confirming on either chooser does the same, since row and entry together already name one
    // race.
    case kSelectRow:
    case kSelectRace: select(); break;
    case Controller::kLeft: active == kActiveRaceChooser ? changeEntry(true) : changeRow(true); break;
    case Controller::kRight: active == kActiveRaceChooser ? changeEntry(false) : changeRow(false); break;
    case Controller::kBack: back(); break;
    default: break;
    }
    // Comes after the switch so that the published position includes a move made in this frame.
    writeXYButton();
}

void gaFEScreenRaceSelectAI::select()
{
    const std::int32_t race = currentRace();
    // The race number is stored for all three modes; the network and quick-race branches keep a
    // further copy, which start() reads when the screen opens again.
    gaRaceData::instance().setRaceId(race);
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    if (gaRaceData::instance().getNetworkBrowse())
    {
        setInt(kNetworkTrackKey, race);
        savePlayerState();
        m_controller->requestChange(kNetworkHostScreen);
    }
    else if (settings.getInQuickRaceMode())
    {
        settings.setQuickRaceTrack(race);
        savePlayerState();
        m_controller->requestChange(bySplitScreen(kQuickRace2Screen, kQuickRaceScreen));
    }
    else
    {
        setInt(kVehiclePlayerKey, 0);
        m_controller->requestChange(kVehicleSelectScreen);
    }
}

// Stores nothing: the race number, the quick-race track and the network track keep the values they
// had.
void gaFEScreenRaceSelectAI::back()
{
    if (gaRaceData::instance().getNetworkBrowse())
        m_controller->requestChange(kNetworkHostScreen);
    else if (gaFrontendSettings::instance().getInQuickRaceMode())
        m_controller->requestChange(bySplitScreen(kQuickRace2Screen, kQuickRaceScreen));
    else
        m_controller->requestChange(bySplitScreen(kMultiplayerSelectScreen, kGameSelectScreen));
}

// Moves one row without wrapping around. The new row shows the entry it was last left on, because
// the selection is kept per row.
void gaFEScreenRaceSelectAI::changeRow(bool back)
{
    // The bound is the list's length, not kRows, so a row without a title cannot be reached: with
    // six titles, row 5 is the end.
    if (back ? m_row == 0 : m_row >= listSize(kRaceListKey) - 1)
        return;
    m_row += back ? -1 : 1;
    updateButtonPositions();
    refresh();
    playBrowseSound();
}

void gaFEScreenRaceSelectAI::changeEntry(bool back)
{
    std::int32_t& selected = m_selected[static_cast<std::size_t>(m_row)];
    if (back ? selected < 1 : selected >= m_entryCount[static_cast<std::size_t>(m_row)] - 1)
        return;
    // A press that arrives while the buttons are flagged as moving is dropped, not queued.
    // changeRow() has no such wait.
    if (gaFrontendSettings::instance().getXYButtonMoving())
        return;
    selected += back ? -1 : 1;
    updateButtonPositions();
    refresh();
    playBrowseSound();
}

void gaFEScreenRaceSelectAI::updateButtonPositions() const
{
    const std::int32_t selected = m_selected[static_cast<std::size_t>(m_row)];
    setButtonPositions(kRaceSelectButtonFormat, kButtons, selected);
}

// Although const, this changes state outside the object: besides the texts and arrows it sets the
// network course and sends the session state. It runs at start and after each completed move, not
// on every frame.
void gaFEScreenRaceSelectAI::refresh() const
{
    const std::int32_t race = currentRace();
    const gaRaceTableEntry& record = gaPlayerState::instance().getRaceEntry(race);
    showListEntry(kRaceListKey, m_row, kRowTextKey);
    // A race set from outside (the quick race, a network game) may stand on
    // the championship's or the invitation's row, which the list offers only
    // once open: the row is still shown by its title.
    if (m_row >= kChampionshipRow && m_row >= listSize(kRaceListKey))
        setText(kRowTextKey, text(kModeTexts, m_row == kChampionshipRow ? kKorlanTitle : kInvitationTitle));
    // Each race has a pair of neighbouring pictures: image 7 uses numbers 14 and 15.
    setInt(kImage1Key, 2 * record.image);
    setInt(kImage2Key, 2 * record.image + 1);

    if (m_row < kChallengeRow)
    {
        // The cups' logos start at 1 because 0 is the championship's. The race details screen
        // arrives at the same numbers from the race number.
        setText(kRaceNameKey, text(kRaceNames, record.nameNumber + kNameOffset));
        setInt(kRaceSelectLogoKey, m_row + 1);
    }
    else if (m_row == kChallengeRow)
    {
        setText(kRaceNameKey, text(kChallengeNames, record.nameNumber + kNameOffset));
        setInt(kRaceSelectLogoKey, gaChallengeMode::instance().logoImage(record.nameNumber));
    }
    else if (m_row == kChampionshipRow)
    {
        setText(kRaceNameKey, text(kRaceNames, record.nameNumber));
        setInt(kRaceSelectLogoKey, 0);
    }
    else
    {
        setText(kRaceNameKey, text(kRaceNames, record.nameNumber + kNameOffset));
        setInt(kRaceSelectLogoKey, kInvitationLogo);
    }

    const std::int32_t selected = m_selected[static_cast<std::size_t>(m_row)];
    setInt(kModeLeftKey, m_row > 0 ? 1 : 0);
    setInt(kModeRightKey, m_row < kRows - 1 ? 1 : 0);
    setInt(kRaceSelectLeftKey, selected > 0 ? 1 : 0);
    setInt(kRaceSelectRightKey, selected < m_entryCount[static_cast<std::size_t>(m_row)] - 1 ? 1 : 0);
    // The right arrow goes out on the last open row. An open invitation outranks the championship,
    // so the later test has to overwrite the earlier one.
    std::int32_t lastRow = kChallengeRow;
    if (gaProgress::instance().isKorlanOpen())
        lastRow = kChampionshipRow;
    if (gaProgress::instance().isInvitationOpen())
        lastRow = kInvitationRow;
    setInt(kModeRightKey, m_row < lastRow ? 1 : 0);

    // Other machines are told of the highlighted course while the player is still browsing. The
    // course has to be set before the session state is sent.
    gaRaceData::instance().setNetworkSelectedCourse(record.image);
    gaPhysicsNetwork::instance().sendSessionStateNow();

    setText(kRaceSelectBestTimeKey, " " + gaHudWidget::recordText(gaProgress::instance().getBestTimes(race)));
    char distance[32];
    // Two decimals are kept even for round values, so 4.5 shows as 4.50 ahead of the unit text.
    std::snprintf(distance, sizeof distance, "%.2f", static_cast<double>(record.distance));
    setText(kDistanceKey, text(kRaceSelectScreenTexts, kDistanceText) + distance + text(kRaceSelectScreenTexts, kKilometresText));
    setText(kRatingKey, text(kRaceSelectScreenTexts, kRatingText) + text(kRaceSelectScreenTexts, record.rating + kFirstRatingWord));
}

void gaFEScreenRaceSelectAI::playBrowseSound()
{
    enSoundManager::instance().playSound(enName(kBrowseSound));
}

// The row is the vertical position and the entry the horizontal one. Vehicle select writes the
// same two keys with its class and car, so start() has to replace what it left there.
void gaFEScreenRaceSelectAI::writeXYButton() const
{
    setInt(kYValueKey, m_row);
    setInt(kXValueKey, m_selected[static_cast<std::size_t>(m_row)]);
}
