/*
 * Runs the credits on a ring of text entities that start() makes and the destructor kills. Each
 * update moves and fades the lines on their way, then fills the next slot once the newest line has
 * climbed far enough, and only then looks at the input. The slot of the newest line decides when
 * another may follow, and the next slot in the ring says which entity is written over.
 */
#include "game/frontend/menus/gaFEScreenCreditsAI.h"

#include "core/graphics/enImageBankData.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/menus/gaFEScreenMusicCallback.h"
#include "game/frontend/options/gaFEScreenOptionsAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/text/gaLocal.h"

#include <cstring>
#include <string>

namespace
{
constexpr std::int32_t kCreditsText = 82;
constexpr const char* kEndMark = "@@";
constexpr char kHeadingMark = '@';
constexpr std::int32_t kHeadingFont = 3;
constexpr std::int32_t kTextFont = 2;
constexpr const char* kLineName = "Credits text";
constexpr std::int8_t kLineDrawPriority = 4;
using gaFrontendSharedNames::kScreenGroup;

// A line starts at -20 and climbs 2 per update, so it first passes 15 at 16, after 18 updates.
// Lines are therefore 36 units apart.
constexpr float kNextLineY = 15.0f; // the newest line's height past which the next starts
constexpr float kHiddenY = 480.0f;
constexpr float kCreditsCentreX = 320.0f;
constexpr float kFadeInEnd = 100.0f;
constexpr float kFullEnd = 200.0f;
// Must equal kFadeOutEnd - kFullEnd (450 - 200), or the brightness would jump at the end of the
// fade.
constexpr float kFadeOutLength = 250.0f;
constexpr float kFadeOutEnd = 450.0f;

// The callback is a static, so it outlives the screen that hands it to the music change.
gaFEScreenMusicCallback& creditsMusic()
{
    static gaFEScreenMusicCallback callback(6);
    return callback;
}

gaFEScreenMusicCallback& creditsMenuMusic()
{
    static gaFEScreenMusicCallback callback(1);
    return callback;
}

void setColour(en2d& part, float alpha)
{
    part.colour = geF4v(1.0f, 1.0f, 1.0f, alpha);
    part.raiseAppearanceRevision();
}
} // namespace

gaFEScreenCreditsAI::gaFEScreenCreditsAI() : enAI(enName(kClassName))
{
}

// The slots only refer to their entities, so the lines must be killed here or they would outlast
// the screen. A slot is empty if start() never ran.
gaFEScreenCreditsAI::~gaFEScreenCreditsAI()
{
    for (LineSlot& slot : m_slots)
    {
        if (slot.entity)
            slot.entity->kill();
    }
}

std::unique_ptr<enAI> gaFEScreenCreditsAI::create() const
{
    return std::make_unique<gaFEScreenCreditsAI>();
}

// The line begins hidden, since it has no text or place until nextLine() uses it. The caller gets
// a bare pointer and must keep it to kill the entity later.
enEntity* gaFEScreenCreditsAI::makeLineEntity()
{
    auto part = std::make_unique<en2d>();
    part->flags = static_cast<std::uint8_t>((part->flags & ~(en2d::kVisible | en2d::kZBuffered)) | en2d::kInterpolated);
    auto* entity = new enEntity;
    entity->setGroup(kScreenGroup);
    entity->set2d(std::move(part));
    entity->setName(enName(kLineName));
    entity->setDrawPriority(kLineDrawPriority);
    entity->get3d().flags |= en3d::kInterpolated;
    return entity;
}

// Rises from 0 to 1 up to y 100, stays full to 200 and falls to 0 at 450. So 50 gives 0.5, 150
// gives 1 and 325 gives 1 - 125 / 250 = 0.5.
float gaFEScreenCreditsAI::alphaAt(float y)
{
    if (y < 0.0f || y >= kFadeOutEnd)
        return 0.0f;
    if (y < kFadeInEnd)
        return y / kFadeInEnd;
    if (y < kFullEnd)
        return 1.0f;
    return 1.0f - (y - kFullEnd) / kFadeOutLength;
}

void gaFEScreenCreditsAI::start(enEntity&)
{
    m_headingFont = gaFrontendScreenTools::fontBank(kHeadingFont);
    m_textFont = gaFrontendScreenTools::fontBank(kTextFont);
    // "UI/Active" stays as it is (no control), so select arrives as -2.
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    gaFEScreenMusicCallback::changeTrack(creditsMusic());
    for (LineSlot& slot : m_slots)
    {
        slot.entity = makeLineEntity();
        slot.active = false;
    }
}

void gaFEScreenCreditsAI::update(enEntity&)
{
    // Once a change is pending the lines stand still and input is ignored, so the options can't be
    // requested twice.
    if (!m_controller || m_controller->changePending())
        return;
    scroll();
    const enEntity* newest = m_lastLine >= 0 ? getLine(m_lastLine) : nullptr;
    // The -1 holds only before the first line, which therefore comes in the first update without
    // waiting.
    if (m_lastLine == -1 || (newest && newest->get2d()->matrix.position().y > kNextLineY))
        nextLine();
    const std::int32_t result = m_controller->process(true);
    if (result == gaFrontendScreenController::kBack || result == gaFrontendScreenController::kSelectNoControl)
    {
        gaFEScreenMusicCallback::changeTrack(creditsMenuMusic());
        m_controller->requestChange(gaFEScreenOptionsAI::kScreen);
    }
    // Coming last, the tick follows a change requested just above within the same update.
    m_controller->tick();
}

void gaFEScreenCreditsAI::scroll()
{
    for (LineSlot& slot : m_slots)
    {
        if (!slot.active || !slot.entity)
            continue;
        en2d& part = *slot.entity->get2d();
        const float y = part.matrix.m[3][1] + kStepY;
        part.matrix.m[3][1] = y;
        // The line has been transparent since 450; here it leaves the top of the screen, is hidden
        // and is skipped from now on.
        if (y >= kHiddenY)
        {
            part.flags = static_cast<std::uint8_t>(part.flags & ~en2d::kVisible);
            slot.active = false;
        }
        setColour(part, alphaAt(y));
    }
}

void gaFEScreenCreditsAI::nextLine()
{
    gaLocal& texts = gaLocal::instance();
    std::string line = texts.textVariant(kCreditsText, m_lineNumber);
    ++m_lineNumber;
    // Must come before the heading test, because the end mark also begins with "@". Variant 0 is
    // shown at once in its place, so the counter goes on from 1.
    if (line == kEndMark)
    {
        line = texts.textVariant(kCreditsText, 0);
        m_lineNumber = 1;
    }
    // The empty test guards front(), which is undefined on an empty string. A blank line is kept
    // as a gap in the text.
    const bool heading = !line.empty() && line.front() == kHeadingMark;
    if (heading)
        line.erase(0, 1);

    const std::int32_t slot = m_nextSlot;
    // Wraps from 19 to 0. A line needs 250 updates to reach 480 and a new one comes every 18, so a
    // slot is hidden long before its turn returns.
    m_nextSlot = (slot + 1) % kSlotCount;
    LineSlot& chosen = m_slots[static_cast<std::size_t>(slot)];
    chosen.active = true;
    m_lastLine = slot;
    if (!chosen.entity)
        return;
    en2d& part = *chosen.entity->get2d();
    part.flags |= en2d::kVisible;
    part.matrix.m[3][1] = kStartY;
    // The entity still holds the text of its last use, and appendText() would add to it.
    part.clearText();
    // The font is chosen before the width is measured, as headings and plain lines use different
    // ones.
    part.setRunImageBank(heading ? m_headingFont : m_textFont);
    part.appendText(line.c_str());
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (const enImageBankData* bank = part.getImageBankData())
        bank->measureText(line.c_str(), width, height);
    // Centres the line: a width of 200 gives 320 - 100 = 220. Without a font bank the width stays
    // 0 and the line starts at the centre.
    part.matrix.m[3][0] = kCreditsCentreX - static_cast<float>(width) / 2.0f;
    setColour(part, alphaAt(kStartY));
}
