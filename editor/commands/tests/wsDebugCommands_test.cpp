/*
 * Makes debug commands by class name and variant, runs them, and checks what they leave in the log
 * and in the engine's managers. Those managers are single instances shared by the tests here, so a
 * test that changes one puts the setting back or clears the manager at its end. Commands that ask
 * for a file get their answer from a recorder with queued choices, so no dialog waits for a user.
 * The scene tests read their results from the entity manager's make list, before a tick moves on
 * from it.
 */
#include "editor/commands/wsDebugCommands.h"

#include "behaviours/cameras/aiOrbitCamera.h"
#include "core/broker/enBroker.h"
#include "core/graphics/enCameraManager.h"
#include "core/tests/enLogCapture.h"
#include "editor/commands/teViewModel.h"
#include "editor/commands/wsMainCmdAudio.h"
#include "editor/host/wsEditor.h"
#include "editor/menus/wsSceneFileMenu.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "platform/win32/FileDialog.h"
#include "framework/debug/enCommandManager.h"
#include "media/sound/wsDsSoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{

// What is handed to make(), and the name the resulting command must report.
struct DebugCommandCase
{
    const char* className;
    int variant;
    const char* name;
};

TEST(wsDebugCommandsTable, EveryClassOfTheMainWindowMakesItsCommand)
{
    // The empty command and the data build report "?" instead of their class name, so getName()
    // does not identify every command.
    const DebugCommandCase cases[] = {
        {"wsMainCmdMusic", 1, "wsMainCmdMusic"},   {"wsMainCmdAudio", 3, "wsMainCmdAudio"},
        {"wsMainCmdVideo", 0, "wsMainCmdVideo"},   {"wsMainCmdEmpty", 0, "?"},
        {"teViewModel", 5, "teViewModel"},         {"wsMainCmdPelmar", 0, "wsMainCmdPelmar"},
        {"wsMainCmdDovric", 0, "wsMainCmdDovric"}, {"wsMainCmdDump", 4, "wsMainCmdDump"},
        {"wsMainCmdHitTestLine", 2, "wsMainCmdHitTestLine"},
        {"wsMainCmdViewModel", 0, "wsMainCmdViewModel"}, {"wsMainCmdBuildData", 0, "?"},
    };
    for (const DebugCommandCase& c : cases)
    {
        const std::unique_ptr<wsMainCmd> command = wsDebugCommands::make(c.className, c.variant, nullptr);
        // An assertion rather than an expectation, because the next line dereferences the pointer;
        // a failure ends the test and skips the remaining classes.
        ASSERT_NE(command, nullptr) << c.className;
        EXPECT_STREQ(command->getName(), c.name);
    }
    // Unknown and null class names both give a null pointer, which a caller has to check before
    // running the command.
    EXPECT_EQ(wsDebugCommands::make("wsMainCmdNone", 0, nullptr), nullptr);
    EXPECT_EQ(wsDebugCommands::make(nullptr, 0, nullptr), nullptr);
}

TEST(wsDebugCommandsSelfTests, LogTheirResults)
{
    {
        // Each self-test has a capture in a block of its own, so a check sees only the text of its
        // own command.
        enLogCapture log;
        wsDebugCommands::make("teViewModel", 1, nullptr)->run();
        // Two spaces for each level; l2 and l3 come from a single print call and are both
        // indented.
        EXPECT_EQ(log.text(), "l1\n  l2\n  l3\n    l4\n  l5\nl6\n");
    }
    {
        enLogCapture log;
        wsDebugCommands::make("teViewModel", 5, nullptr)->run();
        const std::string text = log.text();
        std::size_t dumps = 0;
        // The search goes on one character past each hit. It finds four headings: one for the
        // empty map and one after each of the three additions.
        for (std::size_t at = text.find("coMapI2Is:"); at != std::string::npos; at = text.find("coMapI2Is:", at + 1))
            ++dumps;
        EXPECT_EQ(dumps, 4u) << text;
    }
    {
        enLogCapture log;
        wsDebugCommands::make("teViewModel", 6, nullptr)->run();
        // One reference is held by the list's first material and one by its copy.
        EXPECT_NE(log.text().find("Reference Count: 2\n"), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("Texture [2 x 2]"), std::string::npos) << "the second image replaced the first";
    }
    {
        enLogCapture log;
        wsDebugCommands::make("teViewModel", 4, nullptr)->run();
        // A name made without text has id 0 and is printed as "Null".
        EXPECT_NE(log.text().find("n1 [0] [Null]\n"), std::string::npos) << log.text();
        // The expected id comes from a name made here, so the check relies on equal text giving an
        // equal id and not on a fixed number.
        const enName hello("Hello");
        const std::string both = "n1 [" + std::to_string(hello.getId()) + "] [Hello] n2 [" +
                                 std::to_string(hello.getId()) + "] [Hello]\n";
        EXPECT_NE(log.text().find(both), std::string::npos) << log.text();
    }
}

TEST(wsDebugCommandsSwitches, SoundSwitchesFlipAndFlipBack)
{
    enBroker& broker = enBroker::instance();
    const enName enabled(wsMainCmdAudio::kSoundEnabledPath);
    const bool wasEnabled = broker.getBool(enabled);
    wsDsSoundManager& sounds = wsDsSoundManager::instance();
    const bool wasUpdating = sounds.positionUpdates();
    // With the sound on at the start, the expected values are false, then true: the second run
    // proves the way back and also restores the setting for later tests.
    for (bool expected : {!wasEnabled, wasEnabled})
    {
        wsDebugCommands::make("wsMainCmdAudio", wsMainCmdAudio::kToggleSound, nullptr)->run();
        EXPECT_EQ(broker.getBool(enabled), expected);
    }
    for (bool expected : {!wasUpdating, wasUpdating})
    {
        // Each pass makes a new command, so the state being flipped lives in the sound manager and
        // not in the command.
        wsDebugCommands::make("wsMainCmdAudio", wsMainCmdAudio::kTogglePositions, nullptr)->run();
        EXPECT_EQ(sounds.positionUpdates(), expected);
    }
}

TEST(wsDebugCommandsHost, TheEditorHostMakesTheCommandsTheManagerRuns)
{
    std::unique_ptr<wsMainCmd> command = wsEditor::instance().makeCommand("teViewModel", teViewModel::kIndentation);
    ASSERT_NE(command, nullptr);
    enLogCapture log;
    enCommandManager& manager = enCommandManager::instance();
    // The manager is shared, so it is cleared before use and again at the end.
    manager.clear();
    // Ownership passes to the manager. The log is compared straight afterwards, so the command has
    // to run within this call and not at a later tick.
    EXPECT_TRUE(manager.execute(std::move(command)));
    EXPECT_EQ(log.text(), "l1\n  l2\n  l3\n    l4\n  l5\nl6\n");
    EXPECT_EQ(wsEditor::instance().makeCommand("wsMainCmdNone", 0), nullptr);
    EXPECT_EQ(log.text().find("absent"), std::string::npos) << "the editor is there";
    manager.clear();
}

// The entities made since the last tick and still alive, oldest first.
std::vector<enEntity*> viewerMadeEntities()
{
    std::vector<enEntity*> made;
    const enEntityLink& head = enEntityManager::instance().getMakeList();
    // The list closes on its head, which is no entity itself; the walk stops on coming back to it
    // or at a null link.
    for (enEntityLink* at = head.getNext(); at != nullptr && at != &head; at = at->getNext())
    {
        // A killed entity can still be linked here, so without this test the ones a world reset
        // took away would be counted too.
        if (at->getOwner() != nullptr && !at->getOwner()->isKilled())
            made.push_back(at->getOwner());
    }
    return made;
}

// The commands that build a scene, run to their end: each resets the world
// and leaves its entities with their models and behaviours, as the entity
// dump of the scene menu (44) lists them; the dumps log their managers.
TEST(wsDebugCommandsScenes, TestScenesAndTheModelViewerLeaveTheirEntitiesAndTheDumpsLog)
{
    struct Case
    {
        const char* className;
        int variant;
        std::vector<std::string> dumped; // what the entity dump must hold afterwards
        std::size_t entities;            // alive after the world's reset
    };
    const Case cases[] = {
        {"wsMainCmdPelmar", 0, {"Model [Pelmar/Test/Girl2]", "AI[3] Name [aiTestCamera]"}, 1},
        {"wsMainCmdDovric", 0, {"Model [dovric/test/playground]", "AI[0] Name [myDovricAI]"}, 1},
        {"wsMainCmdHitTestLine", 1,
         {"Model [Pelmar/Test/Teapot]", "Model [Pelmar/Test/Pyramid]", "AI[0] Name [wsMainCmdHitTestLine::myAI]"}, 3},
        {"wsMainCmdViewModel", 0, {"Model [cars\\t1]", "Animation [Yes", "AI[3] Name [aiOrbitCamera]"}, 1},
    };
    win32::FileDialogRecorder dialogs;
    // One choice serves the whole table, since only the model viewer asks for a file; the request
    // count after the loop confirms it.
    dialogs.queueChoice("C:\\Korlan\\DataGx\\cars\\t1.gxm");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        enLogCapture log;
        // If the reset missed this entity, the count below would be one higher than the case
        // allows.
        new enEntity; // left from before: the command's reset takes it away
        ASSERT_TRUE(wsDebugCommands::make(c.className, c.variant, nullptr)->run());
        EXPECT_EQ(viewerMadeEntities().size(), c.entities);
        // The dump goes into the same capture as the command's own output, so the expected strings
        // are searched in both together.
        wsSceneFileMenu().onCommand(wsSceneFileMenu::kDumpEntities);
        const std::string text = log.text();
        for (const std::string& line : c.dumped)
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    EXPECT_EQ(dialogs.requests().size(), 1u) << "the model viewer asked for its file";
    for (const auto& [variant, heading] : {std::pair{2, "enNameManager:"}, std::pair{4, "wsInputManager:"}})
    {
        enLogCapture log;
        wsDebugCommands::make("wsMainCmdDump", variant, nullptr)->run();
        EXPECT_NE(log.text().find(heading), std::string::npos) << log.text();
    }
    // The last scene's entities would otherwise still be there for the next test.
    enEntityManager::instance().clear();
}

// The model viewer past its file choice: the world is reset, then one entity
// hit by everything shows the chosen model, animated at a twentieth of normal
// speed; an orbit camera sized for a model without bounds (radius 5) takes
// camera 0 round it.
TEST(wsDebugCommandsScenes, TheModelViewerResetsTheWorldAndOrbitsTheChosenModel)
{
    enEntityManager::instance().clear();
    new enEntity; // what was there before: the reset takes it away
    // Moves camera 0 to a known place off the orbit: seen from a model at the origin it is about
    // 3.74 away, so the distance of 6 checked below cannot come from a camera that stayed put.
    enCameraManager::instance().getCamera(0).current.setPosition(geF3v(1.0f, 2.0f, 3.0f));
    win32::FileDialogRecorder dialogs;
    dialogs.queueChoice("C:\\Korlan\\DataGx\\cars\\t1.gxm");
    enLogCapture quiet;
    ASSERT_TRUE(wsDebugCommands::make("wsMainCmdViewModel", 0, nullptr)->run());

    const std::vector<enEntity*> made = viewerMadeEntities();
    ASSERT_EQ(made.size(), 1u) << "the world was reset first";
    const enEntity& viewed = *made[0];
    EXPECT_EQ(viewed.getHitMask(), 0xFFFFFFFFu);
    EXPECT_STREQ(viewed.get3d().getModelName().textOrEmpty(), "cars\\t1");
    const enAnimState* animation = viewed.get3d().getAnimation();
    ASSERT_NE(animation, nullptr);
    // The animation has the same name as the model.
    EXPECT_EQ(animation->current.animationName, viewed.get3d().getModelName());
    EXPECT_FLOAT_EQ(animation->current.speed, 0.05f);
    // The cast gives null both for an empty behaviour slot and for a behaviour of another class,
    // so the assertion covers the two.
    const auto* orbit = dynamic_cast<const aiOrbitCamera*>(viewed.getAI(3));
    ASSERT_NE(orbit, nullptr);
    // With radius 5, the distance is 1.2 * 5 = 6 and the zoom speed below is 0.2 * 5 = 1.
    EXPECT_FLOAT_EQ(orbit->distance, 6.0f) << "1.2 r";
    // Camera 0 left its old place for the orbit: its distance from the model.
    const geF3v camera = enCameraManager::instance().getCamera(0).current.position();
    const geF3v model = viewed.get3d().transform.position();
    const geF3v apart(camera.x - model.x, camera.y - model.y, camera.z - model.z);
    // The distance is the result of several rounded float operations, so it is compared with a
    // tolerance.
    EXPECT_NEAR(std::sqrt(apart.x * apart.x + apart.y * apart.y + apart.z * apart.z), 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(orbit->zoomSpeed, 1.0f) << "0.2 r";
    EXPECT_FLOAT_EQ(orbit->step, 0.1f);

    // A cancelled choice leaves the scene as it is.
    dialogs.queueCancel();
    // A cancelled choice still returns true, so the return value does not tell whether a model was
    // shown.
    ASSERT_TRUE(wsDebugCommands::make("wsMainCmdViewModel", 0, nullptr)->run());
    EXPECT_EQ(viewerMadeEntities().size(), 1u);
    enEntityManager::instance().clear();
}

} // namespace
