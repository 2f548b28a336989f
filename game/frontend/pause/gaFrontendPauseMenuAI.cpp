/*
 * Runs the race's pause menu, which opens when the broker flag named by m_openKey becomes true.
 * update polls that flag, opens the menu through setOpen, turns fresh controller presses into
 * moves, a choice or a close, and then redraws the rows and the arrow. setOpen switches
 * visibility, the entities' pause and the volumes together, and m_open records which state they
 * are in. The highlighted position is kept in the broker and reached through m_choices, and
 * quitting is only requested there by a flag. start has to run before update, as it supplies the
 * entity, the controller and the arrow.
 */
#include "game/frontend/pause/gaFrontendPauseMenuAI.h"

#include "behaviours/screen/en2dGraphicAccess.h"
#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/geometry/geF4v.h"
#include "core/xml/enXmlElement.h"
#include "framework/control/enController_Menu.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/playback/enSoundManager.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/text/gaLocal.h"

#include <cstdio>
#include <string>

namespace
{
using gaFrontendSharedNames::kButtonIdKey;
using gaFrontendSharedNames::kOpenKey;
using gaFrontendSharedNames::kTilesKey;
using gaFrontendSharedNames::kFontKey;
using gaFrontendSharedNames::kHeightKey;

constexpr const char* kListPath = "Race/PauseMenu/List";
constexpr const char* kIndexPath = "Race/PauseMenu/Index";
constexpr const char* kQuitRacePath = "Controller/QuitRace";
constexpr const char* kPausePath = "Controller/Pause";
constexpr const char* kForceFeedbackFormats[] = {
    "ForceFeedback/Car%d/VibrationStrength", "ForceFeedback/Car%d/Stiffness", "ForceFeedback/Car%d/HorizontalPush",
    "ForceFeedback/Car%d/SpringStrength"};
constexpr std::int32_t kForceFeedbackCars = 2;
using gaFrontendSharedNames::kBrowseSound;

constexpr std::int32_t kEntriesTextId = 80; // 80/1 CONTINUE, 80/2 QUIT
constexpr std::int32_t kContinueVariant = 1;
constexpr std::int32_t kQuitVariant = 2;
// A position in the list and not a text variant: start puts CONTINUE at 0 and QUIT at 1, so
// changing the order there means changing this too.
constexpr std::int32_t kQuitEntry = 1;
constexpr std::int32_t kFontBankTextId = 502;

constexpr const char* kArrowName = "Selection arrow";
// The popup's arrow, placed as the popup places it.
constexpr const char* kArrowBank = gaFrontendPopupAI::kArrowBank;
constexpr std::uint16_t kArrowCode = 0;
constexpr std::int8_t kArrowPriority = 0;
using gaFrontendSharedNames::kScreenCentreX;
using gaFrontendSharedNames::kScreenCentreY;
constexpr float kArrowGapX = gaFrontendPopupAI::kSelectionArrowGap; // left of the row
constexpr float kArrowGapY = gaFrontendPopupAI::kSelectionArrowRise;

constexpr geF4v kChosenColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr geF4v kOtherColour{0.8f, 0.8f, 0.5f, 1.0f};
using gaFrontendSharedNames::kMarkedAlpha;

// Zeroes every listed strength for cars 0 and 1, so a force active at the moment of pausing
// doesn't go on. Unlike the volumes, the old values are not saved for closing.
void silenceForceFeedback()
{
    enBroker& broker = enBroker::instance();
    for (std::int32_t car = 0; car < kForceFeedbackCars; ++car)
        for (const char* format : kForceFeedbackFormats)
        {
            // The longest key, the vibration one, takes 36 characters and a terminator, so 64
            // bytes leave room. snprintf would cut a longer key short, which would then name a
            // different broker entry.
            char key[64];
            std::snprintf(key, sizeof key, format, static_cast<int>(car));
            broker.setFloat(enName(key), 0.0f);
        }
}
} // namespace

gaFrontendPauseMenuAI::gaFrontendPauseMenuAI() : enAI(enName(kClassName)) {}

gaFrontendPauseMenuAI::~gaFrontendPauseMenuAI()
{
    // A world reset while open must not leave the race at two-thirds volume.
    if (m_open)
    {
        // Restores the volumes directly instead of calling setOpen(false), which would also change
        // visibility, broker flags and the pause state during destruction.
        gaFrontendSettings& settings = gaFrontendSettings::instance();
        settings.setMusicVolume(m_savedVolumes[0]);
        settings.setSFXVolume(m_savedVolumes[1]);
        settings.setEngineVolume(m_savedVolumes[2]);
    }
    // The arrow is an entity of its own, made in start, so it has to be removed explicitly. The
    // handle is empty if start never ran.
    if (m_selectionArrow)
        m_selectionArrow->kill();
}

std::unique_ptr<enAI> gaFrontendPauseMenuAI::create() const { return std::make_unique<gaFrontendPauseMenuAI>(); }

// Writes the same keys that readParams reads; a parameter added to one has to be added to the
// other or it is lost on a save and reload.
std::unique_ptr<enXmlElement> gaFrontendPauseMenuAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kButtonIdKey, m_buttonId);
    node.setString(kOpenKey, m_openKey);
    m_choices.writeKeys(node);
    node.setString(kTilesKey, m_tilesName);
    node.setInt(kFontKey, m_font);
    node.setInt(kHeightKey, m_height);
    return element;
}

void gaFrontendPauseMenuAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kButtonIdKey, m_buttonId);
    node.getString(kOpenKey, m_openKey);
    m_choices.readKeys(node);
    node.getString(kTilesKey, m_tilesName);
    node.getInt(kFontKey, m_font);
    node.getInt(kHeightKey, m_height);
    // The font bank's name comes from the language texts and not from the scene. It is looked up
    // once here, so a later change of language shows only after the parameters are read again.
    m_fontBank = enName(gaLocal::instance().text(kFontBankTextId));
}

void gaFrontendPauseMenuAI::start(enEntity& entity)
{
    m_self = &entity;
    m_menu = std::make_unique<enController_Menu>(0);
    enBroker& broker = enBroker::instance();
    // Clears a request left over from earlier, which would otherwise open the menu on the first
    // update. With an empty key there is no flag to poll, and update then leaves the menu closed.
    if (m_openKey != enName())
        broker.setBool(m_openKey, false);
    m_choices.refresh();
    gaLocal& local = gaLocal::instance();
    // The order of the two entries is what kQuitEntry relies on.
    broker.setStringList(enName(kListPath), enStringList{enString(local.textVariant(kEntriesTextId, kContinueVariant)),
                                                         enString(local.textVariant(kEntriesTextId, kQuitVariant))});

    auto* arrow = new enEntity;
    arrow->setName(enName(kArrowName));
    arrow->set2d(std::make_unique<en2d>());
    arrow->setDrawPriority(kArrowPriority);
    // Opening the menu pauses the entities, and the arrow must not freeze with them.
    arrow->setFreezable(false);
    en2d& pointer = *arrow->get2d();
    // Hidden until setOpen shows it; masking keeps the other flag bits as they were.
    pointer.flags = static_cast<std::uint8_t>(pointer.flags & ~(en2d::kVisible | en2d::kZBuffered));
    pointer.drawMode = en2d::kDrawOnFrame;
    pointer.setRunImageBank(enName(kArrowBank));
    pointer.appendCode(kArrowCode);
    // A quarter turn: the up arrow points right, at the chosen row.
    pointer.matrix.setRow(0, geF3v(0.0f, -1.0f, 0.0f));
    // With the rows as images of the axes, up (0, 1, 0) becomes (1, 0, 0), which is right.
    pointer.matrix.setRow(1, geF3v(1.0f, 0.0f, 0.0f));
    // Only a starting place: draw moves the arrow beside the chosen row.
    pointer.matrix.setPosition(geF3v(kScreenCentreX, kScreenCentreY, 0.0f));
    m_selectionArrow = arrow;
}

void gaFrontendPauseMenuAI::update(enEntity& /*entity*/)
{
    enBroker& broker = enBroker::instance();
    // Returns before the buttons are read, so the latches keep their last state and nothing is
    // drawn.
    if (enUIBrokerAccess::instance().editorsOpen() || m_openKey == enName() || !broker.getBool(m_openKey))
        return;
    if (!m_open)
    {
        // Opening happens once per request because setOpen sets m_open. The index then goes back
        // to 0, so each opening starts on CONTINUE whatever was chosen last time.
        setOpen(true);
        broker.setInt(enName(kIndexPath), 0);
    }
    if (m_menu)
    {
        const std::array<bool, kPressCount> now{m_menu->up, m_menu->down, m_menu->select, m_menu->back};
        std::array<bool, kPressCount> pressed{};
        // A press counts only on the tick a button goes from up to down: select held for three
        // ticks acts on the first alone. The latches are replaced after the comparison, since the
        // order decides what counts as new.
        for (std::size_t i = 0; i < now.size(); ++i)
            pressed[i] = now[i] && !m_latches[i];
        m_latches = now;
        if (pressed[kPressUp])
            previous();
        if (pressed[kPressDown])
            next();
        // Moves come before select, so a select in the same tick acts on the row just moved to.
        if (pressed[kPressSelect])
            choose();
        // choose may have closed the menu a moment ago, so m_open is checked again to keep select
        // and back together from closing it twice.
        if (pressed[kPressBack] && m_open)
            close();
    }
    draw();
}

void gaFrontendPauseMenuAI::setOpen(bool open)
{
    enEntityManager& entities = enEntityManager::instance();
    if (m_tilesName != enName())
        if (enEntity* tiles = entities.findEntity(m_tilesName))
            en2dGraphicAccess::instance().setVisible(tiles, open);
    // Writing the flag on closing matters most: left true, it would make the next update open the
    // menu again.
    if (m_openKey != enName())
        enBroker::instance().setBool(m_openKey, open);
    en2dGraphicAccess::instance().setVisible(m_self.get(), open);
    en2dGraphicAccess::instance().setVisible(m_selectionArrow.get(), open);

    gaFrontendSettings& settings = gaFrontendSettings::instance();
    if (open)
    {
        // Treats every button as already held, so the press that brought up the menu has to be
        // released before it can act in it.
        m_latches.fill(true);
        // Must be taken before the volumes are lowered, and only when going from closed to open.
        // With a factor of two thirds, 0.9 becomes 0.6; opening a second time would save 0.6 as
        // the original and closing could not bring back 0.9. update's test of m_open prevents
        // this.
        m_savedVolumes = {settings.getMusicVolume(), settings.getSFXVolume(), settings.getEngineVolume()};
        settings.setMusicVolume(m_savedVolumes[0] * kVolumeFactor);
        settings.setSFXVolume(m_savedVolumes[1] * kVolumeFactor);
        settings.setEngineVolume(m_savedVolumes[2] * kVolumeFactor);
        silenceForceFeedback();
    }
    else
    {
        settings.setMusicVolume(m_savedVolumes[0]);
        settings.setSFXVolume(m_savedVolumes[1]);
        settings.setEngineVolume(m_savedVolumes[2]);
    }
    entities.setPaused(open);
    m_open = open;
}

void gaFrontendPauseMenuAI::previous()
{
    const enStringList* list = m_choices.list();
    if (!list || list->empty())
        return;
    const auto size = static_cast<std::int64_t>(list->size());
    // Computed in 64 bits, so that stepping from the smallest 32-bit value can't overflow.
    std::int64_t index = std::int64_t{m_choices.value()} - 1;
    // Wraps from the first entry to the last: with two entries, 0 becomes -1 and then 1.
    if (index < 0)
        index += size;
    m_choices.setValue(static_cast<std::int32_t>(index));
    enSoundManager::instance().playSound(enName(kBrowseSound));
    m_choices.refresh();
}

void gaFrontendPauseMenuAI::next()
{
    const enStringList* list = m_choices.list();
    // Without entries there is nowhere to move, so neither the value nor the sound is touched.
    if (!list || list->empty())
        return;
    const auto size = static_cast<std::int64_t>(list->size());
    std::int64_t index = std::int64_t{m_choices.value()} + 1;
    // Wraps from the last entry to the first: with two entries, 1 becomes 2 and then 0.
    if (index >= size)
        index -= size;
    m_choices.setValue(static_cast<std::int32_t>(index));
    enSoundManager::instance().playSound(enName(kBrowseSound));
    m_choices.refresh();
}

// Quitting is only requested by the flag. The menu closes for either entry, so the pause and the
// lowered volumes end in both cases.
void gaFrontendPauseMenuAI::choose()
{
    if (m_choices.value() == kQuitEntry)
        enBroker::instance().setBool(enName(kQuitRacePath), true);
    close();
}

// A pause raised by a car's binding leaves "Controller/Pause" set; clearing
// it on every close keeps the request from opening the menu again at once.
void gaFrontendPauseMenuAI::close()
{
    setOpen(false);
    enBroker::instance().setBool(enName(kPausePath), false);
}

void gaFrontendPauseMenuAI::draw()
{
    en2d* part = m_self ? m_self->get2d() : nullptr;
    if (!part)
        return;
    // The text is rebuilt on each call. Clearing it before the list is checked means that a list
    // that has gone leaves no old rows on screen.
    part->clearText();
    const enStringList* list = m_choices.list();
    if (!list)
        return;
    // A list edited in place keeps its address, so the broker's revision is compared as well.
    // Either change makes the old scroll position meaningless and sends it back to the top.
    const std::int32_t revision = enBroker::instance().getRevision(m_choices.listKey);
    if (list != m_lastList || revision != m_lastRevision)
        m_scrollTop = 0;
    m_lastList = list;
    m_lastRevision = revision;

    part->setRunImageBank(m_fontBank);
    const std::int32_t chosen = m_choices.value();
    // Keeps the entity's position as the anchor for the rows and drops any rotation or scale from
    // its matrix.
    const geF3v at = part->matrix.position();
    part->matrix = geF44m::identity;
    part->matrix.setPosition(at);

    // Wide: the value comes from the broker and the height from the scene.
    std::int64_t top = m_scrollTop;
    if (chosen < top)
        top = chosen;
    // Scrolls just far enough to make the chosen row the last visible one: with a height of 5,
    // choosing 7 from top 0 gives 7 - 5 + 1 = 3, so rows 3 to 7 show.
    if (chosen >= top + m_height)
        top = std::int64_t{chosen} - m_height + 1;
    // A negative value from the broker would pull the top below the list.
    if (top < 0)
        top = 0;
    // With a height of zero or less the sum above can pass the 32-bit maximum, so it is capped
    // before narrowing.
    m_scrollTop = static_cast<std::int32_t>(std::min<std::int64_t>(top, INT32_MAX));

    en2dGraphicAccess& graphic = en2dGraphicAccess::instance();
    const auto count = static_cast<std::int64_t>(list->size());
    float y = 0.0f;
    for (std::int64_t row = 0; row < count && row < m_height; ++row)
    {
        const std::int64_t index = row + m_scrollTop;
        // After scrolling, the window may reach past the end of the list, and those positions are
        // left blank.
        if (index >= count)
            continue;
        bool marked = false;
        const std::string text =
            gaFrontendChoiceList::withoutMark((*list)[static_cast<std::size_t>(index)].getText(), marked);
        const geF4v& colour = index == chosen ? kChosenColour : kOtherColour;
        part->setRunColour(colour.x, colour.y, colour.z, marked ? kMarkedAlpha : colour.w);
        std::int32_t width = 0;
        std::int32_t height = 0;
        graphic.measureText(m_self.get(), text.c_str(), width, height);
        // Half the measured width centres the row on the anchor: a text 100 wide starts at -50.
        const float half = static_cast<float>(width) / 2.0f;
        part->setRunPosition(-half, y, 0.0f);
        part->appendText(text.c_str());
        // The arrow is a separate entity, so it takes the anchor plus the row's offset, while the
        // text is placed relative to the anchor. If the chosen value matches no drawn row, the
        // arrow stays where it was.
        if (index == chosen)
            graphic.setPosition(m_selectionArrow.get(), at.x - kArrowGapX - half, at.y + kArrowGapY + y);
        y -= kRowStep;
    }
}
