/*
 * Builds and updates a fixed grid of picture and text entities, one column of three per lobby row.
 * The constructor makes them all invisible, fill gives one row its contents and shows it, and hide
 * makes it invisible again without clearing it. Entities are made once and reused, so each fill
 * must replace what the last one left. The destructor kills those that still exist.
 */
#include "game/frontend/network/gaNetworkLobbyRows.h"

#include "behaviours/screen/en2dGraphicAccess.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/player/gaPlayerState.h"

#include <memory>

namespace
{
constexpr const char* kPictureBank = "frontend/raceresults/smallcarsheet";
constexpr const char* kFontBank = "fonts/arial/arial_12";
constexpr std::int8_t kNetworkLobbyRowsDrawPriority = 0;
// Rows lie side by side: the row number moves x, while the three parts of a row differ only in y.
constexpr float kRowLeft = 70.0f;
constexpr float kNetworkLobbyRowsRowStep = 156.0f;
constexpr float kTextCentreOffset = 14.0f; // texts are centred on x = 84 + 156 k
constexpr float kNetworkLobbyRowsPictureY = 35.0f;
constexpr float kCarNameY = 16.0f;
constexpr float kPlayerNameY = 60.0f;
constexpr std::int32_t kCarModelTexts = 52;

enEntity* makePart(const char* bank, float x, float y)
{
    auto* entity = new enEntity;
    auto part = std::make_unique<en2d>();
    part->setRunImageBank(enName(bank));
    part->matrix.setPosition(geF3v(x, y, 0.0f));
    // The mask clears just the visible bit and keeps the other flags; the cast brings the promoted
    // int back to a byte.
    part->flags = static_cast<std::uint8_t>(part->flags & ~en2d::kVisible);
    entity->set2d(std::move(part));
    entity->setDrawPriority(kNetworkLobbyRowsDrawPriority);
    return entity;
}

float rowLeft(int row)
{
    // Rows 0 to 3 start at x = 70, 226, 382 and 538.
    return kRowLeft + kNetworkLobbyRowsRowStep * static_cast<float>(row);
}

// The entity's text, centred on the row's centre at height y, in the row's alpha.
void showText(enEntity* entity, const std::string& text, int row, float y, float alpha)
{
    if (entity == nullptr)
        return;
    en2d& part = *entity->get2d();
    // appendText adds to what is there, so the previous text has to go first.
    part.clearText();
    part.appendText(text.c_str());
    en2dGraphicAccess& graphic = en2dGraphicAccess::instance();
    std::int32_t width = 0;
    std::int32_t height = 0;
    graphic.measureText(entity, text.c_str(), width, height);
    // The position depends on the measured width and is worked out anew for each text: a text 50
    // wide in row 1 starts at 226 + 14 - 25 = 215, which centres it on 240.
    graphic.setPosition(entity, rowLeft(row) + kTextCentreOffset - static_cast<float>(width) / 2.0f, y);
    graphic.setColour(entity, 1.0f, 1.0f, 1.0f, alpha);
    graphic.setVisible(entity, true);
}

} // namespace

gaNetworkLobbyRows::gaNetworkLobbyRows()
{
    for (int row = 0; row < kRows; ++row)
    {
        const auto k = static_cast<std::size_t>(row);
        m_pictures[k] = makePart(kPictureBank, rowLeft(row), kNetworkLobbyRowsPictureY);
        // Gives the picture a first code, which fill replaces once a car is known.
        m_pictures[k]->get2d()->appendCode(0);
        m_carNames[k] = makePart(kFontBank, rowLeft(row), kCarNameY);
        m_playerNames[k] = makePart(kFontBank, rowLeft(row), kPlayerNameY);
    }
}

gaNetworkLobbyRows::~gaNetworkLobbyRows()
{
    for (auto* entities : {&m_pictures, &m_carNames, &m_playerNames})
    {
        for (enEntityRef& entity : *entities)
        {
            // A reference may already be empty if its entity went away earlier, so only those
            // still held are killed.
            if (entity)
                entity->kill();
        }
    }
}

void gaNetworkLobbyRows::fill(int row, std::int32_t car, const std::string& player, bool ready)
{
    // The accessors index their arrays unchecked, so the range is tested before any of them is
    // called.
    if (row < 0 || row >= kRows)
        return;
    const gaRosterCar& roster = gaPlayerState::instance().getCar(car);
    // A negative id marks a car the roster does not hold; its model text is then not looked up.
    const bool inRoster = roster.id >= 0;
    const float alpha = ready ? kReadyAlpha : kWaitingAlpha;
    if (enEntity* picture = this->picture(row); picture != nullptr)
    {
        // A roster car can also lack a picture. The old code then stays in the entity, and the
        // visibility set below keeps it from being drawn.
        if (inRoster && roster.image >= 0)
        {
            picture->get2d()->clearText();
            picture->get2d()->appendCode(static_cast<std::uint16_t>(roster.image));
        }
        en2dGraphicAccess::instance().setVisible(picture, inRoster && roster.image >= 0);
    }
    if (inRoster)
        showText(carName(row), gaFrontendScreenTools::text(kCarModelTexts, car), row, kCarNameY, alpha);
    else
        en2dGraphicAccess::instance().setVisible(carName(row), false);
    // The player's name does not depend on the car, so a machine that has not chosen one still
    // shows who is there.
    showText(playerName(row), player, row, kPlayerNameY, alpha);
}

void gaNetworkLobbyRows::hide(int row)
{
    if (row < 0 || row >= kRows)
        return;
    en2dGraphicAccess::instance().setVisible(picture(row), false);
    en2dGraphicAccess::instance().setVisible(carName(row), false);
    en2dGraphicAccess::instance().setVisible(playerName(row), false);
}
