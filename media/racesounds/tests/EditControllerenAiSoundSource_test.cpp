/*
 * Tests the controller that edits a sound source's egg while the scene runs. The fixture builds an
 * egg with parameters in slot 1, puts the controller on an entity in slot 2 and drives it with
 * simulated keys, one step at a time. Results are read in four places: the controller's own
 * values, its emitter, the egg's stored element and the text on the entity. The world lives in
 * process-wide singletons, so startEditing clears them before each fresh case. A test calls
 * makeEgg before attach, because attach copies the egg's element.
 */
#include "media/racesounds/EditControllerenAiSoundSource.h"

#include "core/broker/enBroker.h"
#include "core/services/enInputDevices.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/playback/enAiSoundSource.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/entities/tests/enMarkerTestTools.h"
#include "framework/app/enPrototypeMakers.h"
#include "framework/playback/enSoundManager.h"
#include "media/mediaPrototypes.h"
#include "media/tests/soundFixture.h"
#include "media/sound/wsDsSoundManager.h"
#include "media/input/wsInputKeyboard.h"
#include "platform/dinput/diBackend.h"
#include "platform/dinput/headless/diHeadlessMachine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
const enName kEggList("Valley");
constexpr const char* kEggName = "Brook";
constexpr int kEggSlot = 1;        // the sound source's slot in the egg
constexpr int kControllerSlot = 2; // where the editor puts the controller
// Away from the origin, so that an egg found at this position must have been written by the
// controller.
const geF3v kEntityPosition{5.0f, 0.0f, 7.0f};
// The usual source plays the middle entry, index 1, which leaves a neighbour on both sides for the
// Left and Right keys.
const std::vector<const char*> kSounds = {"Environment/birds", "Environment/river", "Environment/valley"};

struct SourceValues
{
    const char* sound = "Environment/river";
    float minDistance = 10.0f;
    float maxDistance = 30.0f;
    float volume = 0.5f;
};

// Builds the element an egg slot holds. The node only writes through the raw pointer; the returned
// unique_ptr stays the owner.
std::unique_ptr<enXmlElement> sourceElement(const SourceValues& values)
{
    auto element = std::make_unique<enXmlElement>(enName("enAiSoundSource"));
    enParamNode node(element.get());
    node.setString("Sound", enName(values.sound));
    node.setFloat("Min Distance", values.minDistance);
    node.setFloat("Max Distance", values.maxDistance);
    node.setFloat("Volume", values.volume);
    return element;
}

struct StoredValues
{
    enName sound;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float volume = 0.0f;
};

// A missing key fails the test but does not stop it, and leaves zero in its field.
StoredValues readElement(const enXmlElement& element)
{
    const enParamNode node(&element);
    StoredValues values;
    EXPECT_TRUE(node.getString("Sound", values.sound));
    EXPECT_TRUE(node.getFloat("Min Distance", values.minDistance));
    EXPECT_TRUE(node.getFloat("Max Distance", values.maxDistance));
    EXPECT_TRUE(node.getFloat("Volume", values.volume));
    return values;
}

enStringList textList(std::initializer_list<const char*> texts)
{
    enStringList list;
    for (const char* text : texts)
        list.emplace_back(text);
    return list;
}

// Joins the runs into one string. The cast keeps one byte of each 16-bit code, which is enough for
// the ASCII texts compared here.
std::string runText(const en2d& part)
{
    std::string text;
    for (const en2dRun& run : part.getRuns())
        for (std::uint16_t code : run.codes)
            text += static_cast<char>(code);
    return text;
}

// An egg of a sound source in a scene list, its hatched entity and the
// editor's part: the keyboard on the headless input, the broker's editing
// values and a controller put on the entity as the egg editor does.
class EditSoundSourceTest : public soundTest::SoundFixture
{
protected:
    // The order matters: the keyboard is created on the input, and startEditing then hands it to
    // the input devices.
    void SetUp() override
    {
        soundTest::SoundFixture::SetUp();
        diCreateInput(kDiVersion, input);
        keyboard.create(*input, win32::WindowHandle::None);
        startEditing();
    }
    // The input devices hold the address of this fixture's keyboard, so they are reset before the
    // keyboard is destroyed.
    void TearDown() override
    {
        resetEditing();
        soundTest::SoundFixture::TearDown();
    }

    // A fresh world with egg editing on, the egg in focus and three sounds
    // to choose from.
    void startEditing()
    {
        // Tests also call this inside their loops. The egg and entity members are not renewed
        // here, so makeEgg and attach must follow before either is used again.
        resetEditing();
        enInputDevices::instance().setKeyboard(&keyboard);
        enBroker& broker = enBroker::instance();
        broker.setBool(enName("Editing/Eggs"), true);
        // The egg is second in the list, so a controller that looked only at the first entry would
        // miss its focus.
        broker.setStringList(enName("Editing/EggsFocus"), textList({"Other", kEggName}));
        setSoundList(textList({kSounds[0], kSounds[1], kSounds[2]}));
    }

    // Everything cleared here is a singleton shared by the whole test program; what stayed behind
    // would reach the next case.
    static void resetEditing()
    {
        enInputDevices::instance().reset();
        diHeadlessMachine::current().reset();
        enEntityManager::instance().clear();
        enEggListManager::instance().clear();
        enMarkerManager::instance().clear();
        enDebugPrimitives::instance().clear();
        enSoundManager::instance().reset();
        enSoundManager::instance().clearReleased();
        enBroker::instance().clear();
    }

    static void setSoundList(enStringList list)
    {
        enBroker::instance().setStringList(enName("Editing/WavFileList"), std::move(list));
    }

    static void setRaceLine(const std::vector<geF3v>& positions) { markerTest::place("RaceLine", positions); }

    // Also stores the egg in the member, which attach and eggParams read.
    enEgg& makeEgg(const SourceValues& values = {})
    {
        enEggList* list = enEggListManager::instance().createList(kEggList);
        egg = enEgg::constructInList(*list);
        egg->name = enName(kEggName);
        egg->slots[kEggSlot].name = enName("enAiSoundSource");
        egg->slots[kEggSlot].setParams(sourceElement(values));
        return *egg;
    }

    // The editor's way: a copy of the slot's element naming the egg.
    EditControllerenAiSoundSource& attach(geF3v at = kEntityPosition, int slot = kEggSlot)
    {
        // The position is set before setAI because the tests check the nearest marker and the
        // emitter straight after attach, without a step.
        entity = new enEntity;
        entity->get3d().transform.setPosition(at);
        // Works on a clone, so the three keys added below do not end up in the egg's own element.
        auto params = egg->slots[kEggSlot].getParams()->clone();
        enParamNode node(params.get());
        node.setString("eggListName", kEggList);
        node.setString("eggName", enName(kEggName));
        // May differ from the slot the element was copied from, which lets a test name a slot the
        // egg does not have.
        node.setInt("aiSlot", slot);
        auto controller = std::make_unique<EditControllerenAiSoundSource>();
        // The controller has to know its egg list, egg and slot before it is placed on the entity,
        // since its emitter is expected as soon as attach returns.
        controller->readParams(entity, *params);
        entity->setAI(kControllerSlot, std::move(controller));
        // The entity owns the controller. The reference ends when the controller leaves its slot,
        // as it does once editing is switched off.
        return static_cast<EditControllerenAiSoundSource&>(*entity->getAI(kControllerSlot));
    }

    // One step: the keys read, then the entity's behaviours.
    void step()
    {
        // Keys come first so that the behaviours see this step's state. The primitives are cleared
        // so that a later count covers one step and not a sum of several.
        keyboard.update();
        enDebugPrimitives::instance().clear();
        for (int slot = 0; slot < enEntity::kBehaviourSlots; ++slot)
            if (enAI* behaviour = entity->getAI(slot))
                behaviour->update(*entity);
    }

    // The keys go down for one step and up for the next.
    void press(const std::vector<int>& keys)
    {
        // All keys go down before the single step, so a combination such as right shift with Up
        // arrives together. The second step runs with the keys up, which makes the next press
        // count as a new one.
        for (int key : keys)
            keyMachine.setKey(key, true);
        step();
        for (int key : keys)
            keyMachine.setKey(key, false);
        step();
    }

    // A write replaces the slot's element, so tests compare this pointer before and after a press
    // to learn whether the egg was written. The old pointer is only compared, not dereferenced.
    const enXmlElement* eggParams() const { return egg->slots[kEggSlot].getParams(); }

    diHeadlessMachine& keyMachine = diHeadlessMachine::current();
    // Declared before the keyboard that is created on it, so it is destroyed after the keyboard.
    std::unique_ptr<diInput> input;
    wsInputKeyboard keyboard;
    // Plain pointers into the singletons' world; after resetEditing they must not be followed.
    enEgg* egg = nullptr;
    enEntity* entity = nullptr;
};

TEST_F(EditSoundSourceTest, StartPlaysTheEggsSoundAtTheEntityAndShowsItsName)
{
    makeEgg();
    EditControllerenAiSoundSource& controller = attach();

    // No step has run yet: the index, emitter, text and model checked here all come from attach.
    EXPECT_EQ(controller.getFileIndex(), 1);
    const enSoundEmitter* emitter = controller.getEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->soundName, enName("Environment/river"));
    EXPECT_EQ(emitter->nearDistance, 10.0f);
    EXPECT_EQ(emitter->farDistance, 30.0f);
    EXPECT_EQ(emitter->volume, 0.5f);
    EXPECT_TRUE(emitter->loop);
    EXPECT_TRUE(emitter->play);
    EXPECT_EQ(emitter->attached.get(), entity);
    EXPECT_EQ(enSoundManager::instance().getEmitters().size(), 1u);

    const en2d* text = entity->get2d();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getRuns().front().imageBank, enName("Fonts/font10/font_small"));
    EXPECT_EQ(text->matrix.position(), geF3v(0.0f, 440.0f, 0.0f));
    EXPECT_EQ(runText(*text), "Environment/river");
    EXPECT_STREQ(entity->get3d().getModelName().getText(), "test\\gps_test\\gps_arrow");
    EXPECT_FALSE(entity->isFreezable());
}

TEST_F(EditSoundSourceTest, TheSourceSoundsFromItsFileUntilEditingEnds)
{
    writeSound("Environment/river", soundTest::waveBytes({1, 2, 3, 4}));
    setEnabled(true);
    wsDsSoundManager sounds;
    ASSERT_TRUE(sounds.init(win32::WindowHandle::None));
    makeEgg();
    attach();
    // With the listener on the source the distance is 0, inside the inner radius of 10, so only
    // the source's own volume counts.
    setListeners({kEntityPosition});
    sounds.update();
    ASSERT_EQ(sounds.countSceneSounds(), 1);
    // Taken while the sound still plays, so that the same buffer can be checked for its release
    // afterwards.
    const auto buffer = machine.lastBuffer();
    EXPECT_TRUE(buffer->playing);
    EXPECT_TRUE(buffer->looping);
    EXPECT_EQ(buffer->volume, -1000); // the source's own 0.5, heard from inside its inner sphere

    // Two updates have to follow in this order: the step makes the controller drop its emitter,
    // and the sound manager then releases the buffer that played it.
    enBroker::instance().setBool(enName("Editing/Eggs"), false);
    step();
    sounds.update();
    EXPECT_EQ(sounds.countSceneSounds(), 0);
    EXPECT_TRUE(buffer->released);
}

TEST_F(EditSoundSourceTest, WithoutItsEggOrSlotTheControllerDoesNothing)
{
    struct Case
    {
        const char* name;
        bool makeTheEgg;
        int slot;
    };
    for (const Case c : {Case{"no egg of that name", false, kEggSlot}, Case{"slot beyond the egg's", true, 4},
                         Case{"negative slot", true, -1}})
    {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, since attach adds a new entity every time.
        startEditing();
        makeEgg();
        if (!c.makeTheEgg)
            egg->name = enName("Elsewhere");
        EditControllerenAiSoundSource& controller = attach(kEntityPosition, c.slot);
        EXPECT_EQ(controller.getEmitter(), nullptr);
        EXPECT_EQ(entity->get2d(), nullptr);
        EXPECT_TRUE(entity->isFreezable());
        keyMachine.setKey(diKey::Up, true);
        step();
        // The value still came from the copied element, but the held Up key did not raise it to
        // 31.
        EXPECT_EQ(controller.maxDistance, 30.0f);
        EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0);
    }
}

TEST_F(EditSoundSourceTest, StartPointsAlongTheRaceLineFromTheNearestMarker)
{
    const std::vector<geF3v> line = {{0, 0, 0}, {10, 0, 0}, {20, 0, 10}, {20, 0, 10}};
    struct Case
    {
        const char* name;
        geF3v at;
        int marker;
        geF3v direction; // zero: the orientation is left alone
    };
    // In the middle case the nearest marker to (9, 0, 1) is number 1 at (10, 0, 0). The next is at
    // (20, 0, 10), a difference of (10, 0, 10), which normalises to 0.7071 on x and z.
    const Case cases[] = {
        {"first marker points at the second", {-1, 0, 1}, 0, {1, 0, 0}},
        {"middle marker points at the next", {9, 0, 1}, 1, {0.70710677f, 0, 0.70710677f}},
        // Markers 2 and 3 share a place: the first of them is taken, and the
        // next one lies on it, so there is no direction to take.
        {"equal places give the first", {21, 0, 11}, 2, {0, 0, 0}},
    };
    setRaceLine(line);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        makeEgg();
        EditControllerenAiSoundSource& controller = attach(c.at);
        EXPECT_EQ(controller.getMarkerIndex(), c.marker);
        const geF44m& m = entity->get3d().transform;
        EXPECT_EQ(m.position(), c.at);
        if (c.direction == geF3v())
        {
            // With no direction to take, the forward axis keeps its untouched value.
            EXPECT_EQ(m.row(2), geF3v(0, 0, 1));
            continue;
        }
        EXPECT_NEAR(m.row(2).x, c.direction.x, 1e-6f);
        EXPECT_NEAR(m.row(2).z, c.direction.z, 1e-6f);
        EXPECT_NEAR(m.row(1).y, 1.0f, 1e-6f); // upright
        // The side axis must be square to the forward one, and the three axes must give +1 in the
        // triple product below; a mirrored matrix would give -1.
        EXPECT_NEAR(dot(m.row(0), m.row(2)), 0.0f, 1e-6f);
        EXPECT_NEAR(dot(cross(m.row(0), m.row(1)), m.row(2)), 1.0f, 1e-6f);
    }
}

TEST_F(EditSoundSourceTest, OnlyANextMarkerAlongTheGroundTurnsTheSource)
{
    struct Case
    {
        const char* name;
        std::vector<geF3v> line;
        geF3v at;
        int marker;
    };
    // Turning does not wrap: at the last marker the source keeps its orientation, although moving
    // with left control does go on from the last marker to the first. In the second case the next
    // marker differs only in height, so the heading along the ground has no length.
    const Case cases[] = {
        {"the last marker has no next", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, {12, 0, 12}, 2},
        {"the next marker straight above", {{0, 0, 0}, {0, 10, 0}}, {1, 0, 0}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        startEditing();
        setRaceLine(c.line);
        makeEgg();
        EditControllerenAiSoundSource& controller = attach(c.at);
        EXPECT_EQ(controller.getMarkerIndex(), c.marker);
        EXPECT_EQ(entity->get3d().transform.row(0), geF3v(1, 0, 0));
        EXPECT_EQ(entity->get3d().transform.row(1), geF3v(0, 1, 0));
        EXPECT_EQ(entity->get3d().transform.row(2), geF3v(0, 0, 1));
    }
}

TEST_F(EditSoundSourceTest, FocusedStepDrawsTheSpheresWritesHelpAndStatus)
{
    makeEgg();
    attach();
    step();

    const auto& drawn = enDebugPrimitives::instance().getPrimitives();
    // Two spheres of 240 primitives each. The inner one is drawn first in blue and the outer one
    // last in red, so the front and back of the list give one of each.
    ASSERT_EQ(drawn.size(), 2u * 15u * 16u);
    const geF4v blue{0, 0, 1, 1};
    const geF4v red{1, 0, 0, 1};
    EXPECT_EQ(drawn.front().colour, blue);
    EXPECT_EQ(drawn.back().colour, red);
    // The inner sphere's lowest ring lies inside the radius of 10 around the entity.
    EXPECT_LT((drawn.front().points[0] - kEntityPosition).length(), 10.0001f);
    // The outer radius is 30; the small margin allows for rounding.
    EXPECT_GT((drawn.back().points[0] - kEntityPosition).length(), 29.999f);

    const enStringList* help = enBroker::instance().getStringList(enName("Editing/AIHelp"));
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->size(), 7u);
    EXPECT_STREQ((*help)[0].getText(), "HELP");
    EXPECT_STREQ((*help)[6].getText(), "LeftControl + Left/Right Arrow - Move Sound Source along Race Line");
    // The text shows the volume in percent, so 0.5 reads 50.
    EXPECT_EQ(runText(*entity->get2d()), "Vol: 50  Sound File:'Environment/river'");
}

TEST_F(EditSoundSourceTest, WithoutFocusTheTextIsClearedAndNothingIsDrawnOrRead)
{
    makeEgg();
    EditControllerenAiSoundSource& controller = attach();
    // Both passes use the same controller, so the second also shows that it copes with losing the
    // list between steps.
    for (const bool listed : {true, false})
    {
        SCOPED_TRACE(listed ? "egg not in the focus list" : "no focus list");
        if (listed)
            enBroker::instance().setStringList(enName("Editing/EggsFocus"), textList({"Other"}));
        else
            enBroker::instance().setFloat(enName("Editing/EggsFocus"), 1.0f);
        keyMachine.setKey(diKey::Up, true);
        step();
        // Released before the checks so that the next pass starts with the key up.
        keyMachine.setKey(diKey::Up, false);
        // attach had put the sound's name here, so an empty text shows that the step cleared it.
        EXPECT_EQ(runText(*entity->get2d()), "");
        EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0);
        EXPECT_EQ(controller.maxDistance, 30.0f);
        EXPECT_TRUE(enBroker::instance().isEmpty(enName("Editing/AIHelp")));
    }
}

TEST_F(EditSoundSourceTest, KeysChangeDistancesAndVolumeWithinTheirBounds)
{
    struct Case
    {
        const char* name;
        SourceValues start;
        std::vector<int> keys;
        float minDistance;
        float maxDistance;
        float volume;
        bool written;
    };
    const SourceValues usual;
    // Distances move by 1 and volume by 0.05 a press. The last column is true only if a value
    // really changed: 0.98 rises to 1.0, cut from 1.03, and is written, while 1.0 stays and is
    // not. An outer radius of 11 over an inner one of 10 cannot shrink, since the two would meet.
    const Case cases[] = {
        {"up widens the outer sphere", usual, {diKey::Up}, 10, 31, 0.5f, true},
        {"down narrows the outer sphere", usual, {diKey::Down}, 10, 29, 0.5f, true},
        {"outer stops one above the inner", {"Environment/river", 10, 11, 0.5f}, {diKey::Down}, 10, 11, 0.5f, false},
        {"right shift and up widen the inner", usual, {diKey::RightShift, diKey::Up}, 11, 30, 0.5f, true},
        {"inner stops one below the outer", {"Environment/river", 29, 30, 0.5f}, {diKey::RightShift, diKey::Up},
         29, 30, 0.5f, false},
        {"right shift and down narrow the inner", usual, {diKey::RightShift, diKey::Down}, 9, 30, 0.5f, true},
        {"inner stays at least 1", {"Environment/river", 1, 30, 0.5f}, {diKey::RightShift, diKey::Down}, 1, 30,
         0.5f, false},
        {"right control and up raise the volume", usual, {diKey::RightCtrl, diKey::Up}, 10, 30, 0.55f, true},
        {"volume rises to 1 at most", {"Environment/river", 10, 30, 0.98f}, {diKey::RightCtrl, diKey::Up}, 10, 30,
         1.0f, true},
        {"full volume stays", {"Environment/river", 10, 30, 1.0f}, {diKey::RightCtrl, diKey::Up}, 10, 30, 1.0f,
         false},
        {"right control and down lower the volume", usual, {diKey::RightCtrl, diKey::Down}, 10, 30, 0.45f, true},
        {"silence stays", {"Environment/river", 10, 30, 0.0f}, {diKey::RightCtrl, diKey::Down}, 10, 30, 0.0f,
         false},
        {"shift goes before control", usual, {diKey::RightShift, diKey::RightCtrl, diKey::Up}, 11, 30, 0.5f, true},
        {"left shift is not right shift", usual, {diKey::LeftShift, diKey::Up}, 10, 31, 0.5f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        startEditing();
        makeEgg(c.start);
        EditControllerenAiSoundSource& controller = attach();
        const enXmlElement* before = eggParams();

        // The second step of the press changes nothing and so reads the egg back. The values
        // checked below therefore also show that the change reached the egg and was not undone.
        press(c.keys);
        EXPECT_FLOAT_EQ(controller.minDistance, c.minDistance);
        EXPECT_FLOAT_EQ(controller.maxDistance, c.maxDistance);
        EXPECT_FLOAT_EQ(controller.volume, c.volume);
        EXPECT_EQ(eggParams() != before, c.written);
        // A write also stores the entity's position in the egg, so the matrix moves exactly when
        // the parameters are written.
        EXPECT_EQ(egg->matrix3d.position() == kEntityPosition, c.written);
        const StoredValues stored = readElement(*eggParams());
        EXPECT_FLOAT_EQ(stored.minDistance, c.minDistance);
        EXPECT_FLOAT_EQ(stored.maxDistance, c.maxDistance);
        EXPECT_FLOAT_EQ(stored.volume, c.volume);
        const enSoundEmitter& emitter = *controller.getEmitter();
        EXPECT_FLOAT_EQ(emitter.nearDistance, c.written ? c.minDistance : c.start.minDistance);
        EXPECT_FLOAT_EQ(emitter.farDistance, c.written ? c.maxDistance : c.start.maxDistance);
        EXPECT_FLOAT_EQ(emitter.volume, c.written ? c.volume : c.start.volume);
    }
}

TEST_F(EditSoundSourceTest, LeftAndRightStepThroughTheSoundList)
{
    makeEgg();
    EditControllerenAiSoundSource& controller = attach();
    const enXmlElement* before = eggParams();

    press({diKey::Right});
    EXPECT_EQ(controller.getFileIndex(), 2);
    EXPECT_EQ(controller.sound, enName("Environment/valley"));
    EXPECT_EQ(readElement(*eggParams()).sound, enName("Environment/valley"));
    EXPECT_EQ(controller.getEmitter()->soundName, enName("Environment/valley"));
    EXPECT_NE(eggParams(), before);
    EXPECT_EQ(runText(*entity->get2d()), "Vol: 50  Sound File:'Environment/valley'");

    // At the last entry the index stays and the egg is not written again.
    before = eggParams();
    // Moved off the entity's position, so that another write would show by putting it back.
    egg->matrix3d.setPosition({0, 0, 0});
    press({diKey::Right});
    EXPECT_EQ(controller.getFileIndex(), 2);
    EXPECT_EQ(eggParams(), before);
    EXPECT_EQ(egg->matrix3d.position(), geF3v());

    // From index 2 the presses lead to 1 and 0, and the third stays at 0: the list does not wrap
    // in either direction.
    for (const char* expected : {"Environment/river", "Environment/birds", "Environment/birds"})
    {
        press({diKey::Left});
        EXPECT_EQ(controller.sound, enName(expected));
    }
    EXPECT_EQ(controller.getFileIndex(), 0);
}

TEST_F(EditSoundSourceTest, WithoutASoundListTheFileKeysChangeNothing)
{
    for (const bool empty : {true, false})
    {
        SCOPED_TRACE(empty ? "empty list" : "no list");
        startEditing();
        if (empty)
            setSoundList({});
        else
            enBroker::instance().setFloat(enName("Editing/WavFileList"), 1.0f);
        makeEgg();
        EditControllerenAiSoundSource& controller = attach();
        const enXmlElement* before = eggParams();
        press({diKey::Right});
        press({diKey::Left});
        // With nothing to look up the index is 0, although the sound is still the river, which has
        // index 1 in the usual list. An index of 0 alone does not prove that the first sound is
        // chosen.
        EXPECT_EQ(controller.getFileIndex(), 0);
        EXPECT_EQ(controller.sound, enName("Environment/river"));
        EXPECT_EQ(eggParams(), before);
    }
}

TEST_F(EditSoundSourceTest, LeftControlMovesAlongTheRaceLineAndLeavesTheSoundFile)
{
    const std::vector<geF3v> line = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    setRaceLine(line);
    makeEgg();
    // The nearest marker to (19, 0, 1) is the last one, number 2, so the first move tests the
    // wrap.
    EditControllerenAiSoundSource& controller = attach({19, 0, 1});
    ASSERT_EQ(controller.getMarkerIndex(), 2);
    // A place no marker has, so the checks below can only pass if the move wrote the egg.
    egg->matrix3d.setPosition({99, 0, 99});

    // The race-line move takes the Right press; the file choice sees none.
    press({diKey::LeftCtrl, diKey::Right});
    // Right from marker 2 wraps to 0, and Left from 0 goes back to 2. The entity and the egg take
    // the marker's exact position, so the offset the source had from its marker is lost.
    EXPECT_EQ(controller.getMarkerIndex(), 0);
    EXPECT_EQ(entity->get3d().transform.position(), line[0]);
    EXPECT_EQ(egg->matrix3d.position(), line[0]);
    EXPECT_EQ(controller.getFileIndex(), 1);
    EXPECT_EQ(controller.sound, enName("Environment/river"));

    press({diKey::LeftCtrl, diKey::Left});
    EXPECT_EQ(controller.getMarkerIndex(), 2);
    EXPECT_EQ(egg->matrix3d.position(), line[2]);
    press({diKey::LeftCtrl, diKey::Left});
    EXPECT_EQ(controller.getMarkerIndex(), 1);
    EXPECT_EQ(egg->matrix3d.position(), line[1]);
    EXPECT_EQ(controller.getFileIndex(), 1);

    // Right control is no race-line key: the file changes instead.
    press({diKey::RightCtrl, diKey::Right});
    EXPECT_EQ(controller.getMarkerIndex(), 1);
    EXPECT_EQ(controller.getFileIndex(), 2);
}

TEST_F(EditSoundSourceTest, WithoutRaceLineMarkersTheMoveDoesNothing)
{
    for (const bool listed : {true, false})
    {
        SCOPED_TRACE(listed ? "empty race line" : "no race line");
        startEditing();
        if (listed)
            setRaceLine({});
        makeEgg();
        EditControllerenAiSoundSource& controller = attach();
        const enXmlElement* before = eggParams();
        for (int key : {diKey::Left, diKey::Right})
        {
            press({diKey::LeftCtrl, key});
            // The index is 0 here without any marker behind it, so it must not be used as proof
            // that a race line exists.
            EXPECT_EQ(controller.getMarkerIndex(), 0);
            EXPECT_EQ(entity->get3d().transform.position(), kEntityPosition);
            EXPECT_EQ(eggParams(), before);
            EXPECT_EQ(controller.getFileIndex(), 1);
        }
    }
}

TEST_F(EditSoundSourceTest, AnUnchangedStepTakesTheEggsValuesBack)
{
    makeEgg();
    EditControllerenAiSoundSource& controller = attach();
    // Changes the egg behind the controller's back. With no key pressed the next step takes these
    // values over, so the egg and not the controller holds the lasting state.
    egg->slots[kEggSlot].setParams(sourceElement({"Environment/valley", 12, 44, 0.2f}));
    step();
    EXPECT_EQ(controller.sound, enName("Environment/valley"));
    EXPECT_EQ(controller.minDistance, 12.0f);
    EXPECT_EQ(controller.maxDistance, 44.0f);
    EXPECT_EQ(controller.volume, 0.2f);
    EXPECT_EQ(runText(*entity->get2d()), "Vol: 20  Sound File:'Environment/valley'");
    // The egg's whereabouts are kept; its element does not name them.
    EXPECT_EQ(controller.eggName, enName(kEggName));
    EXPECT_EQ(controller.aiSlot, kEggSlot);
}

TEST_F(EditSoundSourceTest, EditingSwitchedOffRemovesTheControllerAndKeepsTheEgg)
{
    makeEgg();
    // The returned reference is not kept, because the controller is gone after the step below.
    attach();
    press({diKey::Up});
    ASSERT_EQ(readElement(*eggParams()).maxDistance, 31.0f);

    enBroker::instance().setBool(enName("Editing/Eggs"), false);
    step();
    EXPECT_EQ(entity->getAI(kControllerSlot), nullptr);
    EXPECT_TRUE(enSoundManager::instance().getEmitters().empty());
    // The change was stored by the key press itself, so ending the editing has nothing left to
    // save.
    EXPECT_EQ(readElement(*eggParams()).maxDistance, 31.0f);
    EXPECT_EQ(egg->matrix3d.position(), kEntityPosition);
}

TEST_F(EditSoundSourceTest, ASceneLoadThatDropsTheEggStopsTheEditing)
{
    makeEgg();
    EditControllerenAiSoundSource& controller = attach();
    // The egg member dangles from here on, so the checks read only the controller, the primitives
    // and the text.
    enEggListManager::instance().clear();
    keyMachine.setKey(diKey::Up, true);
    step();
    EXPECT_EQ(controller.maxDistance, 30.0f);
    EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0);
    // The text keeps what attach wrote. A step without focus would have cleared it, but without
    // its egg the controller stops before that.
    EXPECT_EQ(runText(*entity->get2d()), "Environment/river");
}

TEST_F(EditSoundSourceTest, ParametersAreTheSourcesOwnAndMissingKeysKeepTheirValues)
{
    EditControllerenAiSoundSource controller;
    auto partial = std::make_unique<enXmlElement>(enName("enAiSoundSource"));
    enParamNode(partial.get()).setFloat("Volume", 0.25f);
    // Reading works without an entity: this controller was never put on one. Only the volume is in
    // the element, so the other values are the defaults.
    controller.readParams(nullptr, *partial);
    EXPECT_EQ(controller.sound, enName("Environment/birds"));
    EXPECT_EQ(controller.minDistance, 40.0f);
    EXPECT_EQ(controller.maxDistance, 80.0f);
    EXPECT_EQ(controller.volume, 0.25f);
    EXPECT_EQ(controller.aiSlot, 0);

    controller.sound = enName("Environment/valley");
    controller.maxDistance = 55.0f;
    controller.eggName = enName(kEggName);
    const auto written = controller.writeParams();
    ASSERT_NE(written, nullptr);
    // Written under the sound source's tag, not the controller's, because the element goes back
    // into the source's slot.
    EXPECT_EQ(written->getTag(), enName("enAiSoundSource"));
    // Sound, both distances and the volume; the egg name set above is left out, as it only tells
    // the editor where to write.
    EXPECT_EQ(written->countChildren(), 4);
    // The sound source itself reads what its editor writes.
    enAiSoundSource source;
    source.readParams(nullptr, *written);
    EXPECT_EQ(source.sound, enName("Environment/valley"));
    EXPECT_EQ(source.minDistance, 40.0f);
    EXPECT_EQ(source.maxDistance, 55.0f);
    EXPECT_EQ(source.volume, 0.25f);
}

TEST_F(EditSoundSourceTest, TheLibraryMakesItByName)
{
    installMediaPrototypes();
    const auto made = enPrototypeMakers::instance().makeBehaviour({"EditControllerenAiSoundSource", enLibrary::media});
    // Reset before the first assertion, so a failure cannot leave the prototypes installed for
    // later tests.
    enPrototypeMakers::instance().reset();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getClassName().getText(), "EditControllerenAiSoundSource");
    // A prototype must create its own class; the cast gives null for any unrelated one.
    EXPECT_NE(dynamic_cast<EditControllerenAiSoundSource*>(made->create().get()), nullptr);
}

} // namespace
