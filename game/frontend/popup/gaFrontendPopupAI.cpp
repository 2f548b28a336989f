/*
 * Drives a drop-down choice: closed it can show the chosen entry, open it shows a scrolling window
 * of rows with a pointer and arrows. start() builds the menu text and three arrows as separate
 * entities, which the destructor kills. update() first handles an event if this popup has the
 * focus, then redraws the open or closed form from m_choices, so a press shows in the same step.
 * setOpen() changes m_open, the broker key, the tiles and the pointer together.
 */
#include "game/frontend/popup/gaFrontendPopupAI.h"

#include "behaviours/screen/en2dGraphicAccess.h"
#include "behaviours/ui/enUIBrokerAccess.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/buttons/gaFrontendButtonLook.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/text/gaLocal.h"

#include <algorithm>
#include <string>

namespace
{
using gaFrontendSharedNames::kButtonIdKey;
using gaFrontendSharedNames::kOpenKey;
using gaFrontendSharedNames::kTilesKey;
using gaFrontendSharedNames::kFontKey;
constexpr const char* kFlashKey = "FlashTrigger*";
constexpr const char* kButtonEggKey = "ButtonEgg";
using gaFrontendSharedNames::kHeightKey;
constexpr const char* kArrowXKey = "Arrow X Offset";
constexpr const char* kUpArrowYKey = "Up Arrow Y Offset";
constexpr const char* kDownArrowYKey = "Down Arrow Y Offset";
constexpr const char* kShowSelectedKey = "ShowSelected";
using gaFrontendSharedNames::kClickSound;


constexpr std::int8_t kMenuPriority = 3;
constexpr std::int8_t kClosedMenuPriority = 5;
constexpr std::int8_t kPopupArrowPriority = 2;
// Rows run down from here: y is 20, 5, -10 and so on.
constexpr float kPopupFirstRowY = 20.0f;
constexpr float kPopupRowStep = -15.0f;
using gaFrontendSharedNames::kScreenCentreX;
using gaFrontendSharedNames::kScreenCentreY;
constexpr std::uint16_t kUpArrowCode = 0;
constexpr std::uint16_t kDownArrowCode = 1;
constexpr std::int32_t kFlashPhaseSteps = 4; // half the blink's period
constexpr std::int64_t kIntMax = 2147483647;

// Row colours: the chosen row, the others; a choice ending in "*" is drawn
// translucent.
constexpr geF4v kPopupChosenColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr geF4v kPopupOtherColour{0.8f, 0.8f, 0.5f, 1.0f};
using gaFrontendSharedNames::kMarkedAlpha;

enEntity* makePopupPart(const char* name, std::int8_t drawPriority)
{
    auto* entity = new enEntity;
    entity->setName(enName(name));
    entity->set2d(std::make_unique<en2d>());
    entity->setDrawPriority(drawPriority);
    return entity;
}
}

gaFrontendPopupAI::gaFrontendPopupAI() : enAI(enName(kClassName))
{
}

gaFrontendPopupAI::~gaFrontendPopupAI()
{
    // These entities were made by start() for this popup alone. The test skips references that
    // hold nothing, as when start() has not run.
    for (enEntityRef* made : {&m_menu, &m_upArrow, &m_downArrow, &m_selectionArrow})
    {
        if (*made)
            (*made)->kill();
    }
}

std::unique_ptr<enAI> gaFrontendPopupAI::create() const
{
    return std::make_unique<gaFrontendPopupAI>();
}

// Writes the same keys that readParams() reads. A parameter added to one belongs in the other too,
// or it is lost when written and read back.
std::unique_ptr<enXmlElement> gaFrontendPopupAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kButtonIdKey, m_buttonId);
    node.setString(kOpenKey, m_openKey);
    gaFrontendButtonLook::writePaths(node, m_navigation, false);
    m_choices.writeKeys(node);
    node.setString(kTilesKey, m_tilesName);
    node.setInt(kFontKey, m_font);
    node.setString(kFlashKey, m_flashKey);
    node.setString(kButtonEggKey, m_buttonEggName);
    node.setInt(kHeightKey, m_height);
    node.setFloat(kArrowXKey, m_arrowX);
    node.setFloat(kUpArrowYKey, m_upArrowY);
    node.setFloat(kDownArrowYKey, m_downArrowY);
    node.setBool(kShowSelectedKey, m_showSelected);
    return element;
}

void gaFrontendPopupAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kButtonIdKey, m_buttonId);
    node.getString(kOpenKey, m_openKey);
    gaFrontendButtonLook::readPaths(node, m_navigation, false);
    m_choices.readKeys(node);
    node.getString(kTilesKey, m_tilesName);
    node.getInt(kFontKey, m_font);
    node.getString(kFlashKey, m_flashKey);
    node.getString(kButtonEggKey, m_buttonEggName);
    node.getInt(kHeightKey, m_height);
    node.getFloat(kArrowXKey, m_arrowX);
    node.getFloat(kUpArrowYKey, m_upArrowY);
    node.getFloat(kDownArrowYKey, m_downArrowY);
    node.getBool(kShowSelectedKey, m_showSelected);
}

void gaFrontendPopupAI::start(enEntity& entity)
{
    // Whatever reads the key starts from a closed popup, no matter what value was left in it.
    if (m_openKey != enName())
        enBroker::instance().setBool(m_openKey, false);
    m_choices.refresh();
    m_fontBank = enName(gaLocal::instance().fontName(m_font));

    const en2d* own = entity.get2d();
    // The position is read only here, so the menu and its arrows do not follow the entity if it
    // moves later.
    const geF3v at = own ? own->matrix.position() : geF3v();

    enEntity* menu = makePopupPart("Menu", kMenuPriority);
    menu->setGroup(0);
    menu->get2d()->flags |= en2d::kZBuffered;
    menu->get2d()->matrix.setPosition(at);
    m_menuPriority = kMenuPriority;

    const auto makeArrow = [&](const char* name, std::uint16_t code, float y) {
        enEntity* arrow = makePopupPart(name, kPopupArrowPriority);
        arrow->setGroup(0);
        en2d& part = *arrow->get2d();
        // Hidden until drawOpen() finds rows beyond the window. The bit operations yield an int,
        // hence the cast.
        part.flags = static_cast<std::uint8_t>((part.flags | en2d::kZBuffered) & ~en2d::kVisible);
        part.setRunImageBank(enName(kArrowBank));
        part.appendCode(code);
        part.matrix.setPosition(geF3v(at.x + m_arrowX, at.y + y, at.z));
        return arrow;
    };
    enEntity* upArrow = makeArrow("UpArrow", kUpArrowCode, m_upArrowY);
    enEntity* downArrow = makeArrow("DownArrow", kDownArrowCode, m_downArrowY);

    enEntity* selection = makePopupPart("Selection arrow", kPopupArrowPriority);
    selection->setFreezable(false);
    en2d& pointer = *selection->get2d();
    pointer.flags = static_cast<std::uint8_t>(pointer.flags & ~(en2d::kVisible | en2d::kZBuffered));
    pointer.drawMode = en2d::kDrawOnFrame;
    pointer.setRunImageBank(enName(kArrowBank));
    pointer.appendCode(kUpArrowCode);
    // A quarter turn: the up arrow points right, at the chosen row.
    pointer.matrix.setRow(0, geF3v(0.0f, -1.0f, 0.0f));
    pointer.matrix.setRow(1, geF3v(1.0f, 0.0f, 0.0f));
    pointer.matrix.setPosition(geF3v(kScreenCentreX, kScreenCentreY, 0.0f));

    m_menu = menu;
    m_upArrow = upArrow;
    m_downArrow = downArrow;
    m_selectionArrow = selection;
    // Gives the back event a value to restore even if the popup has not been opened yet.
    m_savedValue = m_choices.value();
}

void gaFrontendPopupAI::update(enEntity& entity)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    if (ui.editorsOpen())
        return;
    // A hidden popup neither takes events nor redraws. An entity without a 2D part goes on.
    if (const en2d* part = entity.get2d(); part && (part->flags & en2d::kVisible) == 0)
        return;
    // Read before the event is handled: if that passes the focus on, the egg still gets its active
    // face in this step.
    const bool active = ui.getActive() == m_buttonId;
    if (active)
        handleEvent();
    if (m_open)
        drawOpen();
    else
        drawClosed();
    // While a flash runs, drawClosed() sets the egg's image and this must not overwrite it. The
    // last flash step brings the counter to 0, so the usual choice of face returns in that same
    // step.
    if (m_flashCounter == 0)
    {
        if (enEntity* egg = enEntityManager::instance().findEntity(m_buttonEggName))
            gaFrontendButtonLook::showFace(*egg, active ? gaFrontendButtonLook::kImageActive
                                                        : gaFrontendButtonLook::kImageNormal, true);
    }
}

// Up and down move the choice while open and the focus while closed. The choice changes with the
// presses themselves, so select only has to close the list, while back has to put m_savedValue in
// again.
void gaFrontendPopupAI::handleEvent()
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    const std::int32_t event = ui.getControl();
    if (event == gaFrontendScreenController::kEventDown || event == gaFrontendScreenController::kEventUp)
    {
        const bool down = event == gaFrontendScreenController::kEventDown;
        if (m_open)
        {
            if (down)
                m_choices.next();
            else
                m_choices.previous(false);
        }
        else if (const std::int32_t path = down ? m_navigation.down : m_navigation.up; path != 0)
        {
            ui.setActive(path);
            gaFrontendButtonLook::playSound(kClickSound);
        }
    }
    else if (event == gaFrontendScreenController::kEventSelect)
    {
        if (m_open)
        {
            setOpen(false);
        }
        else
        {
            setOpen(true);
            m_savedValue = m_choices.value();
        }
    }
    else if (event == gaFrontendScreenController::kEventBack)
    {
        setOpen(false);
        m_choices.setValue(m_savedValue);
        m_choices.refresh();
    }
    // Uses up the event, so a widget updated later in this step, such as the one just made active,
    // does not act on the same press.
    ui.setControl(0);
}

void gaFrontendPopupAI::setOpen(bool open)
{
    enEntity* tiles = enEntityManager::instance().findEntity(m_tilesName);
    // Without its tiles the popup stays as it is: neither m_open nor the key or the pointer
    // changes.
    if (!tiles)
        return;
    en2dGraphicAccess::instance().setVisible(m_selectionArrow.get(), open);
    en2dGraphicAccess::instance().setVisible(tiles, open);
    if (m_openKey != enName())
        enBroker::instance().setBool(m_openKey, open);
    m_open = open;
}

void gaFrontendPopupAI::drawOpen()
{
    en2d* menu = m_menu ? m_menu->get2d() : nullptr;
    if (!menu)
        return;
    // Cleared before the list is tested, so no rows of a former list remain when there is none.
    menu->clearText();
    const enStringList* list = m_choices.list();
    if (!list)
        return;
    // The address alone would miss a list changed in place, and the revision alone a different
    // list with the same number, so a change in either sends the window back to the top.
    const std::int32_t revision = enBroker::instance().getRevision(m_choices.listKey);
    if (list != m_lastList || revision != m_lastRevision)
        m_scrollTop = 0;
    m_lastList = list;
    m_lastRevision = revision;

    menu->setRunImageBank(m_fontBank);
    const std::int32_t chosen = m_choices.value();
    placeMenu(*menu);
    menu->flags |= en2d::kVisible;

    // Wide: the value comes from the broker and the height from the scene.
    const std::int64_t count = static_cast<std::int64_t>(list->size());
    // Moves the window only as far as the chosen row needs. With a height of 5 and a top of 0,
    // choosing 7 gives 7 - 5 + 1 = 3, so rows 3 to 7 show and the chosen one is last.
    std::int64_t top = m_scrollTop;
    if (chosen < top)
        top = chosen;
    if (chosen >= top + m_height)
        top = std::int64_t{chosen} - m_height + 1;
    // A negative choice would otherwise lead to a negative index; it leaves the window at the top
    // with no row highlighted.
    if (top < 0)
        top = 0;
    // A choice of 2147483647 with a height of -1 gives 2147483649, which has to be capped to fit
    // m_scrollTop.
    m_scrollTop = static_cast<std::int32_t>(std::min<std::int64_t>(top, kIntMax));
    en2dGraphicAccess::instance().setVisible(m_upArrow.get(), m_scrollTop > 0);
    en2dGraphicAccess::instance().setVisible(m_downArrow.get(), std::int64_t{m_scrollTop} + m_height < count);

    const geF3v at = menu->matrix.position();
    float y = kPopupFirstRowY;
    for (std::int64_t row = 0; row < count && row < m_height; ++row, y += kPopupRowStep)
    {
        const std::int64_t index = row + m_scrollTop;
        // The choice may lie past the end: with 5 entries, a height of 3 and choice 6 the top is
        // 4, and only entry 4 is drawn.
        if (index >= count)
            continue;
        bool marked = false;
        const std::string text =
            gaFrontendChoiceList::withoutMark((*list)[static_cast<std::size_t>(index)].getText(), marked);
        const geF4v& colour = index == chosen ? kPopupChosenColour : kPopupOtherColour;
        menu->setRunPosition(0.0f, y, 0.0f);
        menu->setRunColour(colour.x, colour.y, colour.z, marked ? kMarkedAlpha : colour.w);
        if (index == chosen)
            en2dGraphicAccess::instance().setPosition(m_selectionArrow.get(), at.x - kSelectionArrowGap,
                                                      at.y + kSelectionArrowRise + y);
        menu->appendText(text.c_str());
    }
    setMenuPriority(kMenuPriority);
}

void gaFrontendPopupAI::drawClosed()
{
    en2dGraphicAccess::instance().setVisible(m_upArrow.get(), false);
    en2dGraphicAccess::instance().setVisible(m_downArrow.get(), false);
    en2d* menu = m_menu ? m_menu->get2d() : nullptr;
    if (!menu)
        return;
    menu->clearText();
    const enStringList* list = m_choices.list();
    if (!m_showSelected || !list)
        return;
    menu->setRunImageBank(m_fontBank);
    placeMenu(*menu);
    if (const char* entry = m_choices.entry(m_choices.value()))
    {
        bool marked = false;
        const std::string text = gaFrontendChoiceList::withoutMark(entry, marked);
        menu->setRunPosition(0.0f, kPopupFirstRowY, 0.0f);
        menu->setRunColour(1.0f, 1.0f, 1.0f, 1.0f);
        menu->appendText(text.c_str());
        setMenuPriority(kClosedMenuPriority);
    }

    enBroker& broker = enBroker::instance();
    if (m_flashKey != enName() && broker.getBool(m_flashKey))
    {
        m_flashCounter = kFlashSteps;
        // Cleared so that one trigger gives one flash; setting it again during a flash starts the
        // count anew.
        broker.setBool(m_flashKey, false);
    }
    if (m_flashCounter <= 0)
    {
        menu->flags |= en2d::kVisible;
        return;
    }
    // Counting down, 15 to 12 is lit, 11 to 8 dark, 7 to 4 lit and 3 to 1 dark. A flash ends dark,
    // which is why the branch above has to make the menu visible again.
    const bool lit = (m_flashCounter / kFlashPhaseSteps) % 2 != 0;
    en2dGraphicAccess::instance().setVisible(m_menu.get(), lit);
    showButtonImage(lit ? gaFrontendButtonLook::kImageActive : gaFrontendButtonLook::kImageNormal);
    --m_flashCounter;
}

void gaFrontendPopupAI::placeMenu(en2d& menu) const
{
    // Saved first, as the identity would wipe it. Any turn or scale in the matrix is dropped and
    // only the place stays.
    const geF3v at = menu.matrix.position();
    menu.matrix = geF44m::identity;
    menu.matrix.setPosition(at);
}

void gaFrontendPopupAI::setMenuPriority(std::int8_t priority)
{
    // Drawing asks for a priority step after step; the early return keeps the sorter from being
    // marked dirty when nothing changed.
    if (priority == m_menuPriority || !m_menu)
        return;
    m_menu->setDrawPriority(priority);
    m_menuPriority = priority;
    enEntityManager::instance().getSorter().setDirty();
}

void gaFrontendPopupAI::showButtonImage(std::int32_t image) const
{
    // Looked up by name on each call, so no pointer to the egg is kept that could outlive it. If
    // it is not found, nothing is shown.
    enEntity* egg = enEntityManager::instance().findEntity(m_buttonEggName);
    if (enUITextButtonAI* face = egg ? gaFrontendButtonLook::textButton(*egg) : nullptr)
        face->setImageIndex(image);
}
