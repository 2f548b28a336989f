#include "framework/scene/gaManager.h"

#include "core/broker/enBroker.h"
#include "core/text/enCommandLine.h"
#include "core/text/enLog.h"
#include "framework/scene/enGameFileManager.h"
#include "framework/scene/enSceneManager.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* kGameGroup = "Game";
constexpr const char* kOptionsGroup = "options";
constexpr const char* kPlayerStateGroup = "PlayerState";

// The arguments that start a network game begin at the frontend; the
// frontend reads their settings itself.
constexpr const char* kFrontendArguments[] = {"-host", "-client", "-name"};
constexpr const char* kLoadSceneArgument = "-loadscene";
constexpr const char* kEditorArgument = "-editor"; // the main window's menus; it may come first
// The switches that take the argument after them as their value.
constexpr const char* kValueArguments[] = {"-loadscene", "-client", "-name"};

// A switch that ends the line has no value: it is refused where the player
// can see it (the log and standard error) and the game starts as without it.
bool refuseSwitchWithoutValue(const char* argument)
{
    for (const char* valued : kValueArguments)
    {
        if (std::strcmp(argument, valued) != 0)
            continue;
        logPrintf("gaManager: %s needs a value after it; it is ignored\n", argument);
        std::fprintf(stderr, "Korlan: %s needs a value after it; it is ignored\n", argument);
        return true;
    }
    return false;
}

// "Scene/StartScene" from the first argument, compared exactly; other
// arguments leave the game file's choice.
void startSceneFromCommandLine()
{
    const enCommandLine& arguments = enCommandLine::instance();
    const int start = arguments.getCount() > 0 && std::strcmp(arguments.get(0), kEditorArgument) == 0 ? 1 : 0;
    if (arguments.getCount() < start + 1)
        return;
    const bool lastRefused = refuseSwitchWithoutValue(arguments.get(arguments.getCount() - 1));
    if (lastRefused && arguments.getCount() == start + 1)
        return;
    const char* first = arguments.get(start);
    enBroker& broker = enBroker::instance();
    const enName path(gaManager::kStartScenePath);
    for (const char* argument : kFrontendArguments)
    {
        if (std::strcmp(first, argument) == 0)
        {
            broker.setString(path, enName(enSceneManager::kFrontendScene));
            return;
        }
    }
    if (std::strcmp(first, kLoadSceneArgument) == 0)
        broker.setString(path, enName(arguments.get(start + 1)));
}
}

gaManager& gaManager::instance()
{
    static gaManager* const hook = new gaManager;
    return *hook;
}

void gaManager::bodge(int number)
{
    switch (number)
    {
    case 2:
        buildTestTrackScene();
        break;
    case 3:
        buildAnimationScene();
        break;
    case 4:
        buildCourseScene();
        break;
    case 5:
    case 6:
    case 8:
    case 100:
        break;
    default:
        logPrintf("*** Error: unknown bodge number in gaManager:bodge\n");
        break;
    }
}

void gaManager::declareSaveGroups()
{
    enGameFileManager& files = enGameFileManager::instance();
    files.addSaveGroup(enName(kGameGroup), true, true);
    files.addSaveGroup(enName(kOptionsGroup), false, true);
}

void gaManager::startScene()
{
    enGameFileManager::instance().addSaveGroup(enName(kPlayerStateGroup), false, true);
    startSceneFromCommandLine();

    const enXmlData* scene = enBroker::instance().getEntry(enName(kStartScenePath));
    const char* text = scene->getType() == enXmlData::kString ? scene->getString().getText() : nullptr;
    if (text != nullptr && text[0] != '\0')
        enSceneManager::instance().loadScene(scene->getString(), true, true);
}
