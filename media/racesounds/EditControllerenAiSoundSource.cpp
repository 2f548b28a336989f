/*
 * Lets an editor tune the sound source held in one AI slot of an egg, by keyboard and by ear.
 * readParams says which egg and slot; start, which needs that egg to exist, sets up the status
 * text, a looping emitter and the arrow model. While "Editing/Eggs" is set and the egg is in
 * focus, update turns key presses into new distances, volume, file or position, and passes them to
 * the emitter, the slot and the egg. Without a change it reads the slot back. When editing ends
 * the controller removes itself from the entity.
 */
#include "media/racesounds/EditControllerenAiSoundSource.h"

#include "core/broker/enBroker.h"
#include "core/services/enInputDevices.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/playback/enAiSoundSource.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enMarker.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/entities/enMarkerQuery.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kEggListKey = "eggListName";
constexpr const char* kEggNameKey = "eggName";
constexpr const char* kSlotKey = "aiSlot";

const enName kEditingEggs("Editing/Eggs");
const enName kEggsFocus("Editing/EggsFocus");
const enName kWavFileList("Editing/WavFileList");
const enName kHelp("Editing/AIHelp");
const enName kRaceLine("RaceLine");

constexpr const char* kFont = "Fonts/font10/font_small";
constexpr float kTextX = 0.0f;
constexpr float kTextY = 440.0f;
constexpr const char* kArrowModel = "test/gps_test/gps_arrow";
constexpr const char* kStatusFormat = "Vol:%3.0f  Sound File:'%s'";

constexpr int kSphereDetail = 15; // rings and segments
const geF4v kInnerColour{0.0f, 0.0f, 1.0f, 1.0f};
const geF4v kOuterColour{1.0f, 0.0f, 0.0f, 1.0f};

constexpr float kDistanceStep = 1.0f;     // m
constexpr float kSmallestMinDistance = 1.0f; // m
constexpr float kVolumeStep = 0.05f;

constexpr const char* kHelpLines[] = {
    "HELP",
    "Up/Down Arrow - Increase/Decrease Outer Sphere",
    "RightShift + Up/Down Arrow - Increase/Decrease Inner Sphere",
    "RightControl + Up/Down Arrow - Increase/Decrease Volume",
    "Left/Right Arrow - Select Different Sound File",
    "(Click on Egg to Hear Different Sound.)",
    "LeftControl + Left/Right Arrow - Move Sound Source along Race Line",
};

// The node's getters zero a missing value; here a missing key keeps it.
template <class T, class Get>
void readKept(const enParamNode& node, const char* key, T& value, Get get)
{
    // A separate variable takes the getter's zero, so a node without a volume leaves a volume of
    // 0.8 as it was.
    T found{};
    if ((node.*get)(key, found))
        value = found;
}

bool textEquals(const enString& entry, const char* text)
{
    return entry.getText() != nullptr && std::strcmp(entry.getText(), text) == 0;
}

// A list of no entries offers nothing to choose, as no list does.
const enStringList* soundList()
{
    const enStringList* list = enBroker::instance().getStringList(kWavFileList);
    return list && !list->empty() ? list : nullptr;
}

// The race line when it has markers to move along.
const enMarkerList* raceLine()
{
    const enMarkerList* list = enMarkerManager::instance().getList(kRaceLine);
    return list && !list->isEmpty() ? list : nullptr;
}

enStringList helpLines()
{
    enStringList lines;
    for (const char* line : kHelpLines)
        lines.emplace_back(line);
    return lines;
}
} // namespace

EditControllerenAiSoundSource::EditControllerenAiSoundSource()
    : enAI(enName(kClassName))
{
}

EditControllerenAiSoundSource::~EditControllerenAiSoundSource() = default; // the emitter unregisters itself

std::unique_ptr<enAI> EditControllerenAiSoundSource::create() const
{
    return std::make_unique<EditControllerenAiSoundSource>();
}

std::unique_ptr<enXmlElement> EditControllerenAiSoundSource::writeParams() const
{
    return enAiSoundSource::makeParams(sound, minDistance, maxDistance, volume);
}

void EditControllerenAiSoundSource::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    readKept(node, kEggListKey, eggListName, &enParamNode::getString);
    readKept(node, kEggNameKey, eggName, &enParamNode::getString);
    readKept(node, kSlotKey, aiSlot, &enParamNode::getInt);
    readKept(node, enAiSoundSource::kSoundKey, sound, &enParamNode::getString);
    readKept(node, enAiSoundSource::kMinDistanceKey, minDistance, &enParamNode::getFloat);
    readKept(node, enAiSoundSource::kMaxDistanceKey, maxDistance, &enParamNode::getFloat);
    readKept(node, enAiSoundSource::kVolumeKey, volume, &enParamNode::getFloat);
}

enEgg* EditControllerenAiSoundSource::findEgg() const
{
    // Looked up afresh at every call rather than kept, so an egg that has left its list gives null
    // instead of a stale pointer. The slot test is part of the lookup: an egg returned here has a
    // valid aiSlot.
    const enEggList* list = enEggListManager::instance().getList(eggListName);
    const char* name = eggName.getText();
    enEgg* egg = list && name ? list->findEgg(name) : nullptr;
    return egg && findSlot(*egg) ? egg : nullptr;
}

enEggAISlot* EditControllerenAiSoundSource::findSlot(enEgg& egg) const
{
    return aiSlot >= 0 && aiSlot < enEgg::kSlotCount ? &egg.slots[aiSlot] : nullptr;
}

void EditControllerenAiSoundSource::start(enEntity& entity)
{
    if (!findEgg())
        return;
    m_started = true;

    auto text = std::make_unique<en2d>();
    text->setRunImageBank(enName(kFont));
    text->matrix.setPosition({kTextX, kTextY, 0.0f});
    text->appendText(sound.textOrEmpty());
    entity.set2d(std::move(text));

    if (const enStringList* files = soundList())
    {
        const auto found = std::find_if(files->begin(), files->end(), [this](const enString& entry) {
            return textEquals(entry, sound.textOrEmpty());
        });
        // A sound that is not in the list leaves m_fileIndex as it was.
        if (found != files->end())
            m_fileIndex = static_cast<int>(found - files->begin());
    }

    m_emitter = std::make_unique<enSoundEmitter>(sound);
    m_emitter->loop = true;
    m_emitter->attached = enEntityRef(&entity);
    applyToEmitter();

    enName arrow;
    arrow.setFromPath(kArrowModel); // stored as the scene files store models
    entity.get3d().setModelName(arrow);
    faceAlongRaceLine(entity);
    entity.setFreezable(false);
}

void EditControllerenAiSoundSource::applyToEmitter()
{
    // Playing is off while the fields change and on again at the end, with changed set last to
    // mark the whole set as new. Needs the emitter made in start.
    m_emitter->play = false;
    m_emitter->farDistance = maxDistance;
    m_emitter->nearDistance = minDistance;
    m_emitter->volume = volume;
    m_emitter->soundName = sound;
    m_emitter->play = true;
    m_emitter->changed = true;
}

void EditControllerenAiSoundSource::faceAlongRaceLine(enEntity& entity)
{
    const enMarkerList* line = raceLine();
    if (!line)
        return;
    geF44m& transform = entity.get3d().transform;
    enMarkerQuery query;
    query.point = transform.position();
    query.run(*line);
    query.sortByDistance();
    if (query.result.empty())
        return;
    // The query's result gives a marker but not its place in the line, so the index is found again
    // by comparing positions. Of markers at one place the first is taken.
    const geF3v nearest = query.result.front().getPosition();
    const auto& markers = line->getMarkers();
    const auto first = std::find_if(markers.begin(), markers.end(),
                                    [&nearest](const enMarker& marker) { return marker.getPosition() == nearest; });
    // Kept even when no direction follows, since moves along the line start from it. In a line of
    // 10, index 9 stops below; index 4 faces marker 5.
    m_markerIndex = static_cast<int>(first - markers.begin());

    // The last marker has no next one to point at, and a next one on the
    // same place or straight above gives no upright frame.
    if (m_markerIndex + 1 >= line->getCount())
        return;
    enMarker frame;
    frame.setDirection(normalised(line->get(m_markerIndex + 1).getPosition() - nearest));
    // With no usable frame the entity keeps the orientation it had.
    if (frame.transform.row(0) == geF3v())
        return;
    for (int row = 0; row < 3; ++row)
        transform.setRow(row, frame.transform.row(row));
    transform.orthonormalise();
}

void EditControllerenAiSoundSource::update(enEntity& entity)
{
    if (!enBroker::instance().getBool(kEditingEggs))
    {
        for (int slot = 0; slot < enEntity::kBehaviourSlots; ++slot)
        {
            if (entity.getAI(slot) == this)
            {
                entity.setAI(slot, nullptr); // deletes this controller
                // No member may be touched after the line above, so the function ends at once.
                return;
            }
        }
        return;
    }
    enEgg* egg = m_started ? findEgg() : nullptr;
    if (!egg)
        return;

    const enStringList* focus = enBroker::instance().getStringList(kEggsFocus);
    const char* name = eggName.textOrEmpty();
    // A missing focus list counts as nothing in focus. Clearing the text keeps an egg out of focus
    // from showing an old status, and returning here leaves key presses to the controllers that
    // are in focus.
    if (!focus || std::none_of(focus->begin(), focus->end(),
                               [name](const enString& entry) { return textEquals(entry, name); }))
    {
        if (en2d* text = entity.get2d())
            text->clearText();
        return;
    }

    const geF3v centre = entity.get3d().transform.position();
    enDebugPrimitives& debug = enDebugPrimitives::instance();
    debug.addSphere(centre, minDistance, kInnerColour, kSphereDetail, kSphereDetail);
    debug.addSphere(centre, maxDistance, kOuterColour, kSphereDetail, kSphereDetail);
    enBroker::instance().setStringList(kHelp, helpLines());

    // Not null: findEgg returned the egg only after the same slot test.
    enEggAISlot& slot = *findSlot(*egg);
    // The slot is written in a step with a change and read in one without. Reading after a change
    // but before the write would bring back the old values.
    if (handleKeys(entity, enInputDevices::instance().getKeyboard()))
    {
        if (const enStringList* files = soundList(); files && m_fileIndex < static_cast<int>(files->size()))
            sound = enName((*files)[static_cast<std::size_t>(m_fileIndex)].getText());
        applyToEmitter();
        slot.setParams(writeParams());
        // Carries a move along the race line over to the egg.
        egg->matrix3d.setPosition(entity.get3d().transform.position());
    }
    else if (const enXmlElement* params = slot.getParams())
    {
        readParams(&entity, *params); // shows edits made to the egg elsewhere
    }
    showStatus(entity);
}

bool EditControllerenAiSoundSource::handleKeys(enEntity& entity, enKeyboard& keyboard)
{
    bool changed = false;
    // Each pressed query takes the key's one press: after a race-line move
    // the same Right or Left press selects no other file.
    const bool leftCtrl = keyboard.isLeftCtrlHeld();
    // The held test comes first, so without left Control the press is not taken here and stays for
    // the file selection below.
    if (leftCtrl && keyboard.isLeftPressed())
        changed = moveAlongRaceLine(entity, -1);
    else if (leftCtrl && keyboard.isRightPressed())
        changed = moveAlongRaceLine(entity, 1);

    // One of these actions per step: with Right and Up pressed together, Right is served now and
    // Up, not yet asked for, can still be taken in the next step while it is down.
    if (keyboard.isRightPressed())
        changed |= selectFile(1);
    else if (keyboard.isLeftPressed())
        changed |= selectFile(-1);
    else if (keyboard.isUpPressed())
        changed |= raise(keyboard);
    else if (keyboard.isDownPressed())
        changed |= lower(keyboard);
    return changed;
}

bool EditControllerenAiSoundSource::moveAlongRaceLine(enEntity& entity, int step)
{
    const enMarkerList* line = raceLine();
    if (!line)
        return false;
    const int count = line->getCount();
    // With 10 markers, 9 + 1 becomes 0 and 0 - 1 becomes 9. An index left over from a longer line
    // also lands inside the range.
    int index = m_markerIndex + step;
    if (index < 0 || index >= count)
        index = step < 0 ? count - 1 : 0; // around the loop
    m_markerIndex = index;
    entity.get3d().transform.setPosition(line->get(index).getPosition());
    return true;
}

bool EditControllerenAiSoundSource::selectFile(int step)
{
    const enStringList* files = soundList();
    // Without a list the range is just 0. With 5 files the index stops at 0 and 4 and does not
    // wrap; a step past an end reports no change.
    const int last = files ? static_cast<int>(files->size()) - 1 : 0;
    const int index = std::clamp(m_fileIndex + step, 0, last);
    const bool moved = index != m_fileIndex;
    m_fileIndex = index;
    return moved && files;
}

bool EditControllerenAiSoundSource::raise(enKeyboard& keyboard)
{
    if (keyboard.isRightShiftHeld())
    {
        // The inner distance must stay below the outer one: with 8 and 10 a press gives 9, and the
        // next is refused because 9 + 1 reaches 10.
        if (minDistance + kDistanceStep >= maxDistance)
            return false;
        minDistance += kDistanceStep;
        return true;
    }
    if (keyboard.isRightCtrlHeld())
    {
        // From 0.98 a press gives 1.0, not 1.03; another press there leaves it at 1.0 and returns
        // false, so nothing is stored.
        const float raised = std::min(volume + kVolumeStep, 1.0f);
        const bool changed = raised != volume;
        volume = raised;
        return changed;
    }
    maxDistance += kDistanceStep;
    return true;
}

bool EditControllerenAiSoundSource::lower(enKeyboard& keyboard)
{
    if (keyboard.isRightShiftHeld())
    {
        // Stops at 1 m: from 1.5 a press gives 1, and the next changes nothing.
        const float lowered = std::max(minDistance - kDistanceStep, kSmallestMinDistance);
        const bool changed = lowered != minDistance;
        minDistance = lowered;
        return changed;
    }
    if (keyboard.isRightCtrlHeld())
    {
        const float lowered = std::max(volume - kVolumeStep, 0.0f);
        const bool changed = lowered != volume;
        volume = lowered;
        return changed;
    }
    // The same rule from the other side: with 9 and 10, 10 - 1 would meet the inner distance, so
    // the outer one stays.
    if (maxDistance - kDistanceStep <= minDistance)
        return false;
    maxDistance -= kDistanceStep;
    return true;
}

void EditControllerenAiSoundSource::showStatus(enEntity& entity) const
{
    en2d* text = entity.get2d();
    if (!text)
        return;
    const char* name = sound.textOrEmpty();
    const double shown = static_cast<double>(volume) * 100.0;
    // This call only measures. It returns the length without the terminator, hence the + 1: volume
    // 0.5 and a sound named "a" give 23 characters and a buffer of 24. A negative result, an
    // error, counts as 0.
    const int length = std::snprintf(nullptr, 0, kStatusFormat, shown, name);
    std::string status(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    std::snprintf(status.data(), status.size(), kStatusFormat, shown, name);
    text->clearText();
    text->appendText(status.c_str());
}
