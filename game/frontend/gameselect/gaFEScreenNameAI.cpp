/*
 * Lets a player spell a name on a turning wheel or a keyboard and stores it when the object is
 * destroyed. Setup builds the pictures and the character index; each update reads input, then
 * places the wheel, then the name row. The name and the slots run in parallel, slot i showing
 * character i, while the selected index is the goal that the wheel's rotation eases towards.
 * Letters copy their start point from the wheel, so the wheel must have been laid out before the
 * stored name is entered.
 */
#include "game/frontend/gameselect/gaFEScreenNameAI.h"

#include "core/broker/enBroker.h"
#include "core/geometry/geF44m.h"
#include "core/geometry/geF4v.h"
#include "core/graphics/enImageBankData.h"
#include "core/services/enInputDevices.h"
#include "core/services/enKeyboard.h"
#include "framework/control/enController_Menu.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaProgress.h"
#include "game/race/text/gaLocal.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace
{
using namespace gaFrontendScreenTools;

constexpr const char* kNameKey = "Frontend/Name";
constexpr std::string_view kPlayerNameKeys[] = {"Settings/Player1Name", "Settings/Player2Name"};
constexpr const char* kLetterName = "NameEntryLetter";
constexpr const char* kBoxName = "NameEntryBox";
constexpr const char* kBoxBank = "Frontend/Effects/whitesquare";
constexpr const char* kTypedCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// The order is fixed by the indices: after 26 letters and 10 digits these three land on 36, 37 and
// 38, which are kBlank, kDelete and kEnd.
constexpr const char* kWheelExtras = " <>";
constexpr char kFirstLetter = 'A';
constexpr char kLastLetter = 'Z';
constexpr char kFirstDigit = '0';
constexpr char kLastDigit = '9';
constexpr char kSlotStart = '0';
constexpr char kCursorCharacter = '_';
constexpr char kBlankCharacter = ' ';
constexpr char kBlankWidthOf = 'I'; // a blank is measured as wide as this

constexpr std::int32_t kNameFont = 7;
constexpr std::int32_t kWheelFont = 9;
constexpr std::int8_t kDrawPriority = 3;
// A higher priority is drawn first: the box lies behind the letter it marks,
// which it would otherwise hide whenever the sorter put it after the letter.
constexpr std::int8_t kBoxDrawPriority = kDrawPriority + 1;
using gaFrontendSharedNames::kScreenGroup;
constexpr std::uint16_t kNameShapeCode = 0;
constexpr std::int32_t kGameOptionsScreen = 14;
constexpr float kShortestRepeat = 2.0f;

// Layout, x to the right and y down on a 640 x 480 screen; the 2D parts
// take y up.
using gaFrontendSharedNames::kScreenHeight;
constexpr float kNameTwoPi = 6.283185f;
constexpr float kWheelFollow = 0.4f;
constexpr float kWheelCentreX = 320.0f;
constexpr float kWheelRadiusX = 270.0f;
constexpr float kWheelY = 300.0f;
constexpr float kWheelDepthY = 40.0f;
constexpr float kSizeRange = 1.4f;
constexpr float kSmallestSize = 0.4f;
constexpr float kFaintest = 0.3f;
constexpr float kBoxScale = 0.75f;
constexpr float kRowY = 130.0f;
constexpr float kRowCentreX = 320.0f;
constexpr float kRowScale = 1.6f;
constexpr float kTravelStep = 0.7f;
constexpr float kShownTravel = 0.05f;
constexpr float kFlightLift = 21.0f; // size units to screen units of a character's height
constexpr float kPulseStep = 0.2f;
const geF4v kBoxColour{0.5f, 0.7f, 1.0f, 1.0f};

// The cheat switches of the code words, tried in order; a word switches
// its cheats on, the last one switches all but "WonAll" off.
struct gaNameCodeWord
{
    // Compared with the whole name, so a word can match only if it has at most 16 characters and
    // uses only those on the wheel.
    const char* word;
    std::int32_t cheat; // -1: every unlocking cheat off
};
constexpr std::int32_t kAllCheatsOff = -1;
constexpr gaNameCodeWord kCodeWords[] = {{"PINTOLUXER", gaProgress::kUnlockChallenges},
                                         {"CORALWINDS", gaProgress::kUnlockCups},
                                         {"BRUMEFANTIK", gaProgress::kUnlockCars},
                                         {"PALISADEGROVE", gaProgress::kUnlockKorlans},
                                         {"FENSWICKOL", gaProgress::kUnlockInvitation},
                                         {"TIVALORDEX", gaProgress::kUnlockAll},
                                         {"QUIRKS VAN", kAllCheatsOff}};
constexpr std::int32_t kClearedCheats[] = {gaProgress::kUnlockChallenges, gaProgress::kUnlockCups,
                                           gaProgress::kUnlockCars,       gaProgress::kUnlockKorlans,
                                           gaProgress::kUnlockInvitation, gaProgress::kUnlockAll};

// Returns a raw pointer to a new entity. The screen holds it in an enEntityRef and ends it with
// kill() in killEntities.
enEntity* makeScreenPicture(const char* name, enName bank, std::uint16_t code)
{
    auto part = std::make_unique<en2d>();
    part->flags = static_cast<std::uint8_t>(part->flags & ~en2d::kZBuffered);
    part->setRunImageBank(bank);
    part->appendCode(code);
    auto* entity = new enEntity;
    entity->setName(enName(name));
    entity->setGroup(kScreenGroup);
    entity->setDrawPriority(kDrawPriority);
    entity->set2d(std::move(part));
    return entity;
}

// One character of the wheel, the row or the cursor, in the font's bank.
enEntity* makeNameEntryLetter(char character, enName font)
{
    return makeScreenPicture(kLetterName, font, static_cast<unsigned char>(character));
}

enEntity* makeNameEntryBox()
{
    enName bank;
    bank.setFromPath(kBoxBank);
    enEntity* box = makeScreenPicture(kBoxName, bank, kNameShapeCode);
    box->setDrawPriority(kBoxDrawPriority);
    return box;
}

// Places a picture at (x, y down, z), scaled alike on all axes.
void place(enEntity* entity, float x, float y, float z, float scale, const geF4v& colour)
{
    if (entity == nullptr || entity->get2d() == nullptr)
        return;
    en2d& part = *entity->get2d();
    // Starting from identity keeps the scale of the previous update from lingering in the matrix.
    part.matrix = geF44m::identity;
    part.matrix.m[0][0] = scale;
    part.matrix.m[1][1] = scale;
    part.matrix.m[2][2] = scale;
    // Turns y down into y up: on a screen 480 high, 300 becomes 180.
    part.matrix.setPosition(geF3v(x, kScreenHeight - y, z));
    part.colour = colour;
}

void setVisible(enEntity* entity, bool visible)
{
    if (entity == nullptr || entity->get2d() == nullptr)
        return;
    en2d& part = *entity->get2d();
    // Changes the visible bit alone, so the cleared depth-buffer flag survives.
    part.flags = static_cast<std::uint8_t>(visible ? part.flags | en2d::kVisible : part.flags & ~en2d::kVisible);
}

void showCharacter(enEntity* entity, char character)
{
    if (entity == nullptr || entity->get2d() == nullptr)
        return;
    // appendCode adds to the text, so the old character has to go first or the slot would show
    // both.
    entity->get2d()->clearText();
    entity->get2d()->appendCode(static_cast<unsigned char>(character));
}

// Index wrapped into 0 to 38.
std::int32_t wrapped(std::int32_t index)
{
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 38, then 38; 39 gives 0.
    return ((index % gaFEScreenNameAI::kLetters) + gaFEScreenNameAI::kLetters) % gaFEScreenNameAI::kLetters;
}
} // namespace

gaFEScreenNameAI::gaFEScreenNameAI() : enAI(enName(kClassName))
{
}

gaFEScreenNameAI::~gaFEScreenNameAI()
{
    // Runs however the screen ends, and before the pictures are killed. It stores nothing if the
    // name was never loaded.
    applyName();
    killEntities();
}

std::unique_ptr<enAI> gaFEScreenNameAI::create() const
{
    return std::make_unique<gaFEScreenNameAI>();
}

void gaFEScreenNameAI::start(enEntity&)
{
    m_font = fontBank(kNameFont);
    m_wheelFont = fontBank(kWheelFont);
    m_controller = std::make_unique<gaFrontendScreenController>(kControllerScreen);
    m_menu = std::make_unique<enController_Menu>(0);
    addWheelLetters();
    // All 16 slot pictures are made now and hidden. The start character is only a filler that
    // addLetter replaces.
    for (gaNameEntrySlot& slot : m_slots)
    {
        slot = gaNameEntrySlot{};
        slot.entity = makeNameEntryLetter(kSlotStart, m_font);
        setVisible(slot.entity.get(), false);
    }
    // Needs the complete wheel, as it walks the letters added above.
    setLetterAngles();
    makeBox();
    m_cursor = gaNameEntryCursor{};
    m_cursor.entity = makeNameEntryLetter(kCursorCharacter, m_font);
    m_firstStep = true;
    // A select still held from the screen before is no press here.
    m_prevSelect = true;
}

void gaFEScreenNameAI::addWheelLetters()
{
    for (char c = kFirstLetter; c <= kLastLetter; ++c)
        addWheelLetter(c);
    for (char c = kFirstDigit; c <= kLastDigit; ++c)
        addWheelLetter(c);
    for (const char* c = kWheelExtras; *c != '\0'; ++c)
        addWheelLetter(*c);
}

void gaFEScreenNameAI::addWheelLetter(char character)
{
    gaNameEntryLetter letter;
    letter.character = character;
    letter.entity = makeNameEntryLetter(character, m_wheelFont);
    // Taken before the push, so the size is the index the new letter is about to get.
    m_letterIndex[character] = static_cast<std::uint16_t>(m_letters.size());
    m_letters.push_back(std::move(letter));
}

void gaFEScreenNameAI::setLetterAngles()
{
    // Accumulated, as the wheel was always laid out.
    const float step = kNameTwoPi / static_cast<float>(kLetters);
    float angle = 0.0f;
    for (gaNameEntryLetter& letter : m_letters)
    {
        letter.angle = angle;
        angle += step;
    }
}

void gaFEScreenNameAI::makeBox()
{
    m_box = makeNameEntryBox();
}

void gaFEScreenNameAI::update(enEntity&)
{
    if (!m_controller || m_controller->changePending())
        return;
    readInput();
    layout();
    // Must follow layout(): addLetter copies each wheel letter's position and size as the start of
    // its flight, and these are first computed there.
    if (m_firstStep)
        loadName();
    if (m_finished)
        m_controller->requestChange(kGameOptionsScreen);
    m_controller->tick();
    m_firstStep = false;
}

void gaFEScreenNameAI::loadName()
{
    // Set even when the stored text is empty, because an empty name may still be replaced on
    // leaving.
    m_loaded = true;
    // "Frontend/Name" holds a name, or the game options' choice of whose
    // name is entered: only a player's name key is taken as a key, as the
    // value is saved and the entered name is written over the key it names.
    const std::string stored = getText(kNameKey);
    const bool namesKey =
        std::find(std::begin(kPlayerNameKeys), std::end(kPlayerNameKeys), stored) != std::end(kPlayerNameKeys);
    // With "Settings/Player2Name" stored, that key is remembered and its text entered. With "ANNA"
    // stored, the key stays empty and "ANNA" itself is entered.
    m_nameKey = namesKey ? stored : std::string();
    for (const char c : namesKey ? getText(stored.c_str()) : stored)
    {
        // Looked up with find, so a character missing from the wheel is skipped without gaining an
        // index: "Bob" enters only "B".
        const auto found = m_letterIndex.find(c);
        if (found != m_letterIndex.end())
            addLetter(found->second);
    }
}

// Counts on readInput lowering the timer once per update before the call. For an input held from
// update 0 it returns true at updates 0, 8, 12, 14, 16 and so on. Letting go resets the state, so
// the next press acts at once.
bool gaFEScreenNameAI::repeats(bool held, Repeat& repeat)
{
    if (!held)
    {
        repeat = Repeat{};
        return false;
    }
    if (repeat.timer != 0)
        return false;
    repeat.timer = static_cast<std::int32_t>(repeat.interval);
    // The lower limit keeps the halving from reaching an interval below 1, which the cast above
    // would turn into 0 and so into an action on each update.
    repeat.interval = std::max(kShortestRepeat, repeat.interval / 2.0f);
    return true;
}

void gaFEScreenNameAI::readInput()
{
    if (!m_menu)
        return;
    bool select = m_menu->select;
    bool selectPressed = select && !m_prevSelect;
    // Keeps the raw state, before Space masks it. Otherwise letting go of Space with select still
    // held would look like a new press.
    m_prevSelect = select;
    // Space is the blank, never also select.
    if (enInputDevices::instance().getKeyboard().isSpaceHeld())
        select = selectPressed = false;
    for (Repeat* repeat : {&m_left, &m_right, &m_delete})
    {
        if (repeat->timer > 0)
            --repeat->timer;
    }
    // Decided before the keyboard is read, since typing in this update can change both the
    // selected letter and the mode.
    const bool deleteHeld = select && m_selected == kDelete && !m_keyboardMode;
    readKeyboard();

    if (repeats(m_menu->left, m_left))
        step(-1);
    if (repeats(m_menu->right, m_right))
        step(1);
    // Select on "<" and the delete keys share one repeat state. The wheel is moved as well,
    // because a keyboard delete can come while another letter is selected.
    if (repeats(deleteHeld || m_keyboardDelete, m_delete))
    {
        moveWheelTo(kDelete);
        deleteLetter();
    }
    if (selectPressed)
    {
        // Sees the selection after this update's steps. "<" adds nothing here, as its deletion was
        // handled by the repeat above.
        if (m_selected == kEnd || m_keyboardMode)
            m_finished = true;
        else if (m_selected != kDelete)
            addLetter(m_selected);
    }
    if (m_menu->back)
        m_finished = true;
}

void gaFEScreenNameAI::step(std::int32_t by)
{
    const bool full = m_name.size() >= kMaxName;
    // Turning the wheel hands select back to picking letters, where after typing it would end the
    // entry.
    m_keyboardMode = false;
    // A full name keeps the box between "<" and ">".
    if (full && m_selected == (by < 0 ? kDelete : kEnd))
        return;
    const std::int32_t target = m_selected + by;
    const std::int32_t next = wrapped(target);
    if (full && next == 0)
    {
        moveWheelTo(kEnd);
        return;
    }
    // Shifts the rotation by a full turn when the index wraps. From 0 to the left, target is -1
    // and next is 38, so a rotation of 0 becomes 39 and eases one letter down to 38 instead of
    // running through the whole wheel.
    m_rotation += static_cast<float>(next - target);
    m_selected = next;
}

void gaFEScreenNameAI::readKeyboard()
{
    enKeyboard& keyboard = enInputDevices::instance().getKeyboard();
    m_keyboardDelete = false;
    for (const char* c = kTypedCharacters; *c != '\0'; ++c)
    {
        // Also tested inside the loop because several keys may be pressed in one update and the
        // name can fill up midway.
        if (!keyboard.isCharPressed(*c) || m_name.size() >= kMaxName)
            continue;
        moveWheelTo(m_letterIndex[*c]);
        m_keyboardMode = true;
        addLetter(m_selected);
    }
    if (keyboard.isBackspacePressed() || keyboard.isDeletePressed())
    {
        m_keyboardMode = true;
        // Only noted here; readInput deletes, so that the repeat timing applies.
        m_keyboardDelete = true;
    }
    if (keyboard.isSpacePressed() && m_name.size() < kMaxName)
    {
        m_keyboardMode = true;
        moveWheelTo(kBlank);
        addLetter(m_selected);
    }
}

// Sets the new goal and shifts the rotation by the same whole turn as the index, which leaves the
// picture unchanged. From 0 to 38, a becomes -1 and the rotation grows by 39, leaving one letter
// to travel; from 0 to 5 nothing is shifted.
void gaFEScreenNameAI::moveWheelTo(std::int32_t index)
{
    // The shorter way round, so the wheel never turns past half a turn.
    std::int32_t a = index;
    if (a < m_selected - kLetters / 2)
        a += kLetters;
    else if (a > m_selected + kLetters / 2)
        a -= kLetters;
    const std::int32_t target = wrapped(a);
    m_rotation = m_rotation - static_cast<float>(a) + static_cast<float>(target);
    m_selected = target;
}

void gaFEScreenNameAI::addLetter(std::int32_t index)
{
    if (m_name.size() >= kMaxName || index < 0 || index >= static_cast<std::int32_t>(m_letters.size()))
        return;
    const gaNameEntryLetter& letter = m_letters[static_cast<std::size_t>(index)];
    // Picked before the push, when the name's length is still the index of the new character. The
    // length check above keeps it within the 16 slots.
    gaNameEntrySlot& slot = m_slots[m_name.size()];
    m_name.push_back(letter.character);
    slot.character = letter.character;
    slot.fromX = letter.x;
    slot.fromY = letter.y;
    slot.fromZ = letter.z;
    slot.fromSize = letter.size;
    // Travel is 1 at the wheel and 0 in the row; layoutName moves it between the two.
    slot.travel = 1.0f;
    slot.flyingIn = true;
    showCharacter(slot.entity.get(), letter.character);
    // A full name takes no more letters, so the wheel goes to ">" where select ends the entry.
    if (m_name.size() == kMaxName)
        moveWheelTo(kEnd);
}

void gaFEScreenNameAI::deleteLetter()
{
    if (m_name.empty())
        return;
    gaNameEntrySlot& slot = m_slots[m_name.size() - 1];
    // The wheel may have turned since the letter was added, so the flight back aims at the
    // letter's present place.
    const auto found = m_letterIndex.find(m_name.back());
    if (found != m_letterIndex.end())
    {
        const gaNameEntryLetter& letter = m_letters[found->second];
        slot.fromX = letter.x;
        slot.fromY = letter.y;
        slot.fromZ = letter.z;
        slot.fromSize = letter.size;
    }
    slot.travel = 0.0f;
    slot.flyingIn = false;
    // Removed last, since the slot and the wheel letter are both found through it. The slot keeps
    // its own character and so remains drawable on its way back.
    m_name.pop_back();
}

void gaFEScreenNameAI::layout()
{
    layoutWheel();
    layoutName();
}

void gaFEScreenNameAI::layoutWheel()
{
    // Closes 40 percent of the gap per update: a gap of 10 letters shrinks to 6, then 3.6.
    m_rotation += (static_cast<float>(m_selected) - m_rotation) * kWheelFollow;
    const float offset = m_rotation / static_cast<float>(kLetters) * kNameTwoPi;
    for (std::size_t i = 0; i < m_letters.size(); ++i)
    {
        gaNameEntryLetter& letter = m_letters[i];
        const float theta = letter.angle - offset;
        const float s = std::sin(theta);
        const float c = std::cos(theta);
        const float t = (c + 1.0f) * 0.5f;
        // k is 1 at the front, about 0.06 at the sides and 0 at the back. The high power matters
        // only near the front, where it makes the chosen letter stand out: its neighbour already
        // falls to about 0.75.
        const float k = 0.5f * std::pow(t, 100.0f) + 0.5f * t * t * t;
        float size = k * kSizeRange + kSmallestSize;
        if (static_cast<std::int32_t>(i) >= kBlank)
            size *= 0.5f;
        // The front of the wheel is drawn wider than a circle.
        const float w = (1.0f - k * k) * 0.5f * (1.0f - s * s);
        const float xf = c <= 0.0f ? s : (s > 0.0f ? s + w : s - w);
        letter.x = xf * kWheelRadiusX + kWheelCentreX;
        letter.y = kWheelY - kWheelDepthY * c;
        letter.size = size;
        place(letter.entity.get(), letter.x, letter.y, letter.z, size, geF4v(1.0f, 1.0f, 1.0f, kFaintest + (1.0f - kFaintest) * k));
    }
    if (m_selected >= 0 && m_selected < static_cast<std::int32_t>(m_letters.size()))
    {
        const gaNameEntryLetter& chosen = m_letters[static_cast<std::size_t>(m_selected)];
        // Uses the position just computed, so the box travels with its letter while the wheel is
        // still turning.
        place(m_box.get(), chosen.x, chosen.y, chosen.z, chosen.size * kBoxScale, kBoxColour);
    }
}

float gaFEScreenNameAI::charWidth(const gaNameEntrySlot& slot) const
{
    enEntity* entity = slot.entity.get();
    const enImageBankData* bank = entity && entity->get2d() ? entity->get2d()->getImageBankData() : nullptr;
    if (bank == nullptr)
        return 0.0f;
    const char shown[2] = {slot.character == kBlankCharacter ? kBlankWidthOf : slot.character, '\0'};
    std::int32_t width = 0;
    std::int32_t height = 0;
    bank->measureText(shown, width, height);
    return static_cast<float>(width);
}

void gaFEScreenNameAI::layoutName()
{
    float width = 0.0f;
    // Each slot counts by how far it has arrived, so the centred row widens and narrows smoothly.
    // A character 20 wide at travel 0.25 adds 0.75 * 20 * 1.6 = 24.
    for (const gaNameEntrySlot& slot : m_slots)
        width += (1.0f - slot.travel) * charWidth(slot) * kRowScale;
    float x = kRowCentreX - width / 2.0f;
    for (gaNameEntrySlot& slot : m_slots)
    {
        // Flying in, travel goes 1, 0.7, 0.49; flying out, it goes 0, 0.3, 0.51. A leaving letter
        // is hidden at the ninth step, when 0.7 to the ninth power, about 0.04, drops below the
        // limit.
        slot.travel = slot.flyingIn ? slot.travel * kTravelStep : 1.0f - (1.0f - slot.travel) * kTravelStep;
        const float d = slot.travel;
        const bool shown = 1.0f - d > kShownTravel;
        setVisible(slot.entity.get(), shown);
        if (!shown)
            continue;
        const float lift = slot.fromSize * kFlightLift;
        const float z = slot.entity && slot.entity->get2d() ? slot.entity->get2d()->matrix.m[3][2] : 0.0f;
        // Blends by d from the row (0) to the wheel (1) in position and size, while the opacity
        // runs the other way.
        place(slot.entity.get(), x + d * (slot.fromX - lift - x), kRowY + d * (slot.fromY - lift - kRowY),
              z + d * (slot.fromZ - z), kRowScale + (slot.fromSize * kRowScale - kRowScale) * d,
              geF4v(1.0f, 1.0f, 1.0f, 1.0f - d));
        // Advances by the arrived share only, so later letters and the cursor close up as one
        // leaves.
        x += charWidth(slot) * kRowScale * (1.0f - d);
    }
    m_cursor.pulse += m_cursor.rising ? kPulseStep : -kPulseStep;
    if (m_cursor.pulse >= 1.0f || m_cursor.pulse <= 0.0f)
    {
        // Clamped before the direction flips, so the opacity stays within 0 to 1 and the next step
        // leads away from the limit.
        m_cursor.pulse = std::clamp(m_cursor.pulse, 0.0f, 1.0f);
        m_cursor.rising = !m_cursor.rising;
    }
    place(m_cursor.entity.get(), x, kRowY, 0.0f, kRowScale, geF4v(1.0f, 1.0f, 1.0f, m_cursor.pulse));
}

void gaFEScreenNameAI::applyName() const
{
    if (!m_loaded)
        return;
    gaProgress& progress = gaProgress::instance();
    const auto word = std::find_if(std::begin(kCodeWords), std::end(kCodeWords),
                                   [this](const gaNameCodeWord& code) { return m_name == code.word; });
    if (word == std::end(kCodeWords))
    {
        // The key is empty when "Frontend/Name" held a plain name; then only that entry is
        // written. A code word writes neither, so the earlier name stays.
        if (!m_nameKey.empty())
            setText(m_nameKey.c_str(), m_name);
        setText(kNameKey, m_name);
    }
    else if (word->cheat == kAllCheatsOff)
    {
        for (const std::int32_t cheat : kClearedCheats)
            progress.setCheats(cheat, false);
    }
    else
        progress.setCheats(word->cheat, true);
    savePlayerState();
}

void gaFEScreenNameAI::killEntities()
{
    for (gaNameEntryLetter& letter : m_letters)
    {
        // The references are still empty if start() never ran, hence the tests.
        if (letter.entity)
            letter.entity->kill();
    }
    for (gaNameEntrySlot& slot : m_slots)
    {
        if (slot.entity)
            slot.entity->kill();
    }
    for (enEntityRef* made : {&m_box, &m_cursor.entity})
    {
        if (*made)
            (*made)->kill();
    }
}
