#include "editor/commands/wsDebugCommands.h"

#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "editor/commands/teViewModel.h"
#include "editor/commands/wsMainCmdAudio.h"
#include "editor/host/wsEditor.h"
#include "framework/debug/enCommandManager.h"
#include "media/sound/wsDsSoundManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct DebugCommandCase
{
    const char* className;
    int variant;
    const char* name;
};

TEST(wsDebugCommandsTable, EveryClassOfTheMainWindowMakesItsCommand)
{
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
        ASSERT_NE(command, nullptr) << c.className;
        EXPECT_STREQ(command->getName(), c.name);
    }
    EXPECT_EQ(wsDebugCommands::make("wsMainCmdNone", 0, nullptr), nullptr);
    EXPECT_EQ(wsDebugCommands::make(nullptr, 0, nullptr), nullptr);
}

TEST(wsDebugCommandsSelfTests, LogTheirResults)
{
    {
        enLogCapture log;
        wsDebugCommands::make("teViewModel", 1, nullptr)->run();
        EXPECT_EQ(log.text(), "l1\n  l2\n  l3\n    l4\n  l5\nl6\n");
    }
    {
        enLogCapture log;
        wsDebugCommands::make("teViewModel", 5, nullptr)->run();
        const std::string text = log.text();
        std::size_t dumps = 0;
        for (std::size_t at = text.find("coMapI2Is:"); at != std::string::npos; at = text.find("coMapI2Is:", at + 1))
            ++dumps;
        EXPECT_EQ(dumps, 4u) << text;
    }
    {
        enLogCapture log;
        wsDebugCommands::make("teViewModel", 6, nullptr)->run();
        EXPECT_NE(log.text().find("Reference Count: 2\n"), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("Texture [2 x 2]"), std::string::npos) << "the second image replaced the first";
    }
    {
        enLogCapture log;
        wsDebugCommands::make("teViewModel", 4, nullptr)->run();
        EXPECT_NE(log.text().find("n1 [0] [Null]\n"), std::string::npos) << log.text();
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
    for (bool expected : {!wasEnabled, wasEnabled})
    {
        wsDebugCommands::make("wsMainCmdAudio", wsMainCmdAudio::kToggleSound, nullptr)->run();
        EXPECT_EQ(broker.getBool(enabled), expected);
    }
    for (bool expected : {!wasUpdating, wasUpdating})
    {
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
    manager.clear();
    EXPECT_TRUE(manager.execute(std::move(command)));
    EXPECT_EQ(log.text(), "l1\n  l2\n  l3\n    l4\n  l5\nl6\n");
    EXPECT_EQ(wsEditor::instance().makeCommand("wsMainCmdNone", 0), nullptr);
    EXPECT_EQ(log.text().find("absent"), std::string::npos) << "the editor is there";
    manager.clear();
}

} // namespace
