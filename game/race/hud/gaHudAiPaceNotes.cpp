/*
 * Compares the note in the broker with m_current on each update and runs two movements side by
 * side, fade() on the alpha and drop() on the height. While both notes agree they bring the image
 * in; when they differ they take it out, and m_current changes once one of them reports that it is
 * done. draw() then carries the outcome to the 2D part. start() has to come first, since it
 * resolves the note path and records the resting position.
 */
#include "game/race/hud/gaHudAiPaceNotes.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaRaceData.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kDropDownKey = "Use Drop Down";
constexpr const char* kFaderKey = "Use Fader";
constexpr const char* kFadeInKey = "Fade In Pace";
constexpr const char* kFadeOutKey = "Fade Out Pace";
constexpr const char* kMoveDownKey = "Move Down Pace";
constexpr const char* kMoveUpKey = "Move Up Pace";
constexpr const char* kTestSystemKey = "Use Test System";
constexpr const char* kPaceNoteSound = "Pacenote";
constexpr std::int32_t kNoNote = -1;
constexpr std::int32_t kTestTop = 300;
constexpr std::int32_t kTestHalf = 150;
constexpr float kAlphaTolerance = 0.001f;
}

gaHudAiPaceNotes::gaHudAiPaceNotes() : gaHudWidget(enName(kClassName))
{
}

void gaHudAiPaceNotes::resetTestCounter()
{
    s_testCounter = 0;
    s_testStep = 1;
}

void gaHudAiPaceNotes::writeOwn(enParamNode& node) const
{
    node.setBool(kDropDownKey, m_useDropDown);
    node.setBool(kFaderKey, m_useFader);
    node.setFloat(kFadeInKey, m_fadeInPace);
    node.setFloat(kFadeOutKey, m_fadeOutPace);
    node.setFloat(kMoveDownKey, m_moveDownPace);
    node.setFloat(kMoveUpKey, m_moveUpPace);
    node.setBool(kTestSystemKey, m_useTestSystem);
}

void gaHudAiPaceNotes::readOwn(enEntity*, const enParamNode& node)
{
    node.getBool(kDropDownKey, m_useDropDown);
    node.getBool(kFaderKey, m_useFader);
    node.getFloat(kFadeInKey, m_fadeInPace);
    node.getFloat(kFadeOutKey, m_fadeOutPace);
    node.getFloat(kMoveDownKey, m_moveDownPace);
    node.getFloat(kMoveUpKey, m_moveUpPace);
    node.getBool(kTestSystemKey, m_useTestSystem);
}

void gaHudAiPaceNotes::start(enEntity& entity)
{
    applyVisibility(entity);
    // The resting position is read before draw() begins to overwrite these same matrix cells; m_y0
    // is the height at which a dropped note comes to rest.
    if (const en2d* part = entity.get2d())
    {
        m_x0 = part->matrix.m[3][0];
        m_y0 = part->matrix.m[3][1];
    }
    m_current = kNoNote;
    m_alpha = 0.0f;
    m_drop = 0.0f;
    m_soundPending = false;
    m_notePath = indexedPath("Race/Car%d/PaceNote", hudCar());
}

// Swings the shared counter up to 301 and back down to -1, one step a call, and gives note + 1
// above 150 and "no note" otherwise. The counter is static, so two widgets under test make the
// swing run twice as fast.
std::int32_t gaHudAiPaceNotes::testNote(std::int32_t note) const
{
    s_testCounter += s_testStep;
    if (s_testCounter > kTestTop)
        s_testStep = -1;
    else if (s_testCounter < 0)
        s_testStep = 1;
    return s_testCounter > kTestHalf ? note + 1 : kNoNote;
}

bool gaHudAiPaceNotes::fade(std::int32_t note)
{
    if (!m_useFader)
    {
        // Without the fader the alpha stays full and drop() decides when the note changes; with
        // both effects off the new note is let in at once.
        m_alpha = 1.0f;
        return !m_useDropDown;
    }
    if (m_current == note)
    {
        m_alpha = std::min(m_alpha + m_fadeInPace, 1.0f);
        return false;
    }
    m_alpha -= m_fadeOutPace;
    m_soundPending = true;
    // Done only below zero, so the old image has vanished before its alpha is put back to 0 for
    // the next fade in.
    if (m_alpha >= 0.0f)
        return false;
    m_alpha = 0.0f;
    return true;
}

bool gaHudAiPaceNotes::drop(std::int32_t note, float& baseHeight)
{
    if (!m_useDropDown)
    {
        baseHeight = m_y0;
        m_drop = 0.0f;
        return !m_useFader;
    }
    baseHeight = kTopHeight;
    if (m_current == note)
    {
        // m_drop is the distance below the top. With a rest height of 400 it grows to 480 - 400 =
        // 80, in 40 updates at the default pace of 2, and draw() ends at 480 - 80 = 400.
        m_drop = std::min(m_drop + m_moveDownPace, kTopHeight - m_y0);
        return false;
    }
    m_drop -= m_moveUpPace;
    m_soundPending = true;
    if (m_drop >= 0.0f)
        return false;
    m_drop = 0.0f;
    return true;
}

void gaHudAiPaceNotes::draw(en2d& part, float baseHeight) const
{
    std::int32_t last = kNoNote;
    if (m_current == kNoNote)
        part.clearText(); // no image for "no note"
    else if (!part.lastCode(last) || last != m_current)
    {
        part.clearText();
        part.appendCode(static_cast<std::uint16_t>(m_current));
    }
    part.matrix.m[3][0] = m_x0;
    part.matrix.m[3][1] = baseHeight - m_drop;
    part.matrix.m[3][2] = 0.0f;
    // The appearance revision is raised only for an alpha that has really moved, which leaves a
    // fully shown note alone.
    if (std::fabs(part.colour.w - m_alpha) > kAlphaTolerance)
    {
        part.colour = {1.0f, 1.0f, 1.0f, m_alpha};
        part.raiseAppearanceRevision();
    }
}

void gaHudAiPaceNotes::update(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (part == nullptr)
        return;
    const bool visible = gaRaceData::instance().getHudVisable(getHudNo());
    part->flags = static_cast<std::uint8_t>(visible ? part->flags | en2d::kVisible : part->flags & ~en2d::kVisible);
    enBroker& broker = enBroker::instance();
    // With no note value the part is made transparent, but m_current and m_alpha stay as they are;
    // once a value is back, draw() sees the differing alpha and restores it.
    if (broker.isEmpty(m_notePath))
    {
        part->colour = {1.0f, 1.0f, 1.0f, 0.0f};
        part->raiseAppearanceRevision();
        return;
    }
    std::int32_t note = broker.getInt(m_notePath);
    if (m_useTestSystem)
        note = testNote(note);
    // With nothing on show there is nothing to move out, so the new note is taken at once and
    // starts its way in on the next update. As long as the note stays -1, each update ends here.
    if (m_current == kNoNote)
    {
        part->clearText();
        m_alpha = 0.0f;
        m_drop = 0.0f;
        m_current = note;
        m_soundPending = true;
        return;
    }
    const bool fadeDone = fade(note);
    float baseHeight = m_y0;
    const bool dropDone = drop(note, baseHeight);
    // Both movements have been judged against the same m_current before it changes. The first to
    // finish swaps the note, and the other turns round from where it stands.
    if (fadeDone || dropDone)
        m_current = note;
    // With the fader on, the sound waits for the new note to be fully visible, 34 updates from
    // zero at the default pace of 0.03; clearing the flag keeps it from repeating while the note
    // stays.
    if (m_alpha >= 1.0f && m_soundPending)
    {
        m_soundPending = false;
        playSound(enName(kPaceNoteSound));
    }
    draw(*part, baseHeight);
}
