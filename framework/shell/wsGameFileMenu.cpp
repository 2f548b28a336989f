/*
 * Builds the game menus and carries out their commands on top of the inherited file dialog.
 * onCommand sends an id to one handler; open and saveAs run the dialog, reduce the path to a name
 * under the data folder and pass that name to the game file manager. Saves go through writable
 * first, which reports a failure to the user itself. The broker holds the list of save files, and
 * saveAs renames an entry there before writing.
 */
#include "framework/shell/wsGameFileMenu.h"

#include "core/broker/enBroker.h"
#include "core/files/enDataFolders.h"
#include "core/files/enFilePath.h"
#include "core/files/wsFile.h"
#include "core/text/enLog.h"
#include "framework/entities/enAIList.h"
#include "framework/scene/enGameFileManager.h"
#include "framework/shell/wsMainWindow.h"
#include "framework/shell/wsMenuBar.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/MessageBox.h"

#include <algorithm>
#include <array>
#include <strings.h>

namespace
{

// Counts buttons from 1, so 2 is Cancel in an OK and Cancel box.
constexpr int kCancelButton = 2; // a reset is never the default
constexpr const char* kFolder = "DataGame/";
constexpr const char* kExtension = ".xml";
constexpr const char* kParticlesSuffix = "Particles.xml";
constexpr const char* kOpenCaption = "Open Game";
constexpr const char* kSaveCaption = "Save Game";
constexpr const char* kNotInFolder = "Can't open game - file is not in the DataGame directory.";
constexpr const char* kXmlExpected = "Can't open game - .xml expected.";
constexpr const char* kSaveNotInFolder = "Can't save file - you need to specify a filename in the DataGame directory.";
// List entries with these names stand for no file to write; saveFiles passes over them, whatever
// their letter case.
constexpr std::array<const char*, 2> kSkippedSaveFiles{"__NO_CHANGE", "__NO_SAVE"};
// Indexed by kind - 1, so the order must follow the command ids from kSaveGame to kSavePS2Version.
constexpr std::array<const char*, 4> kSaveAsTitles{"Save Game", "Save Options", "Save Player State",
                                                   "Save PS2 Version"};

bool skippedSaveFile(const std::string& name)
{
    return std::any_of(kSkippedSaveFiles.begin(), kSkippedSaveFiles.end(),
                       [&name](const char* skipped) { return strcasecmp(name.c_str(), skipped) == 0; });
}

} // namespace

wsGameFileMenu::wsGameFileMenu(wsMainWindow& mainWindow) : m_mainWindow(mainWindow)
{
    addFilter("Game Files", "*.xml");
    // Starts the dialog at the game path instead of an empty name.
    setFileName(enDataFolders::instance().getGamePath());
}

void wsGameFileMenu::build(wsMenuBar& bar)
{
    bar.beginPopup("&Game", true);
    bar.addItem(kReset, "&Reset...", true);
    bar.addSeparator();
    bar.addItem(kExit, "E&xit", true);
    bar.endPopup();
}

void wsGameFileMenu::buildFiles(wsMenuBar& bar)
{
    bar.beginPopup("&Files", true);
    bar.addItem(kOpen, "&Open Game...", true);
    bar.addItem(kSaveFiles, "&Save Game Files", true);
    bar.addSeparator();
    bar.addItem(kSaveGame, "Save Game &As...", true);
    bar.addItem(kSaveGame + 1, "Save &Options As...", true);
    bar.addItem(kSaveGame + 2, "Save &Player State As...", true);
    bar.addItem(kSavePS2Version, "Save PS2 &Version As...", true);
    bar.addSeparator();
    bar.addItem(kDumpBehaviours, "Dump &Behaviours", true);
    bar.addItem(kDumpBroker, "Dump B&roker", true);
    bar.endPopup();
}

void wsGameFileMenu::onCommand(int id)
{
    switch (id)
    {
    case kDumpBehaviours:
        enAIList::instance().dump();
        break;
    case kDumpBroker:
        enBroker::instance().dump();
        break;
    case kOpen:
        open();
        break;
    case kReset:
        askReset();
        break;
    case kSaveFiles:
        saveFiles();
        break;
    default:
        // Maps ids 52 to 55 to kinds 1 to 4; 54 gives 54 - 52 + 1 = 3, "Save Player State". The
        // four ids must stay consecutive.
        if (id >= kSaveGame && id <= kSavePS2Version)
            saveAs(id - kSaveGame + 1);
        break; // exit is the main window's own
    }
}

void wsGameFileMenu::askReset()
{
    const win32::MessageBoxAnswer answer =
        win32::messageBox(m_mainWindow.getWindow().handle(), "Are you sure that you want to reset the game?",
                          "Reset Game", win32::MessageBoxIcon::Warning, win32::MessageBoxButtons::OkCancel,
                          kCancelButton);
    // Anything but OK, closing the box included, leaves the game and the editors untouched.
    if (answer != win32::MessageBoxAnswer::Ok)
        return;
    m_mainWindow.hideEditors();
    m_mainWindow.getHost().resetGame();
}

void wsGameFileMenu::open()
{
    setTitle(kOpenCaption);
    if (!chooseOpen(&m_mainWindow.getWindow()))
        return;
    const std::string chosen = getFileName();
    std::string name;
    bool noExtension = false;
    // False covers both a path outside the folder and a refused name, so the two share one
    // message.
    if (!nameInFolder(chosen.c_str(), kFolder, false, name, noExtension))
    {
        box(kNotInFolder, kOpenCaption);
        return;
    }
    if (noExtension)
    {
        box(kXmlExpected, kOpenCaption);
        return;
    }
    // Done once the name is accepted, so a cancelled or rejected choice leaves the editors on
    // screen.
    m_mainWindow.hideEditors();
    logPrintf("[%s]->[%s]\n", chosen.c_str(), name.c_str());
    enGameFileManager::instance().addSaveGroup(enName(name.c_str()), true, false);
}

bool wsGameFileMenu::writable(const std::string& path)
{
    // The folder is tested first so that a missing folder gets its own message instead of being
    // reported as a read-only file.
    if (!wsFile::folderExists(path.c_str()))
    {
        const std::string text = "Can't save game file - The folder of [" + path + "] does not exist";
        box(text.c_str(), kSaveCaption);
        return false;
    }
    if (wsFile::canWrite(path.c_str()))
        return true;
    const std::string text = "Can't save game file - The file [" + path + "] is read only";
    box(text.c_str(), kSaveCaption);
    return false;
}

void wsGameFileMenu::saveFiles()
{
    // The list is made anew: names no entry uses any more are not saved.
    enBroker& broker = enBroker::instance();
    broker.clearSaveFiles();
    broker.collectSaveFiles();

    std::string game = enGameFileManager::instance().getCurrentGame().textOrEmpty();
    // The particles file takes its name from the game: "Level1" becomes
    // "DataGame/Level1Particles.xml", while a name that already holds ".xml" is used as it stands.
    if (game.find(kExtension) == std::string::npos)
        game += kParticlesSuffix;
    const std::string particles = std::string(kFolder) + game;
    // A failure here skips the particles alone; the save files below are still tried.
    if (writable(particles))
        enGameFileManager::instance().saveParticles(enName(particles.c_str()));

    for (enName saveFile : broker.getSaveFiles())
    {
        const std::string name = saveFile.textOrEmpty();
        if (skippedSaveFile(name))
            continue;
        // Names in the list come from broker entries, not from the dialog, so they have not passed
        // the check in nameInFolder. It must come before the path is built.
        if (!enFilePath::isSafeDataName(name))
        {
            logPrintf("wsGameFileMenu: refused the save file [%s]\n", name.c_str());
            continue;
        }
        // The extension is added just for this test; saveGame receives the name as the list holds
        // it. One unwritable file does not stop the rest.
        if (writable(std::string(kFolder) + withExtension(name, kExtension)))
            enGameFileManager::instance().saveGame(saveFile, 1);
    }
}

void wsGameFileMenu::saveAs(int kind)
{
    // Needs a kind from 1 to 4, which the range test in onCommand ensures; 0 would index before
    // the array.
    setTitle(kSaveAsTitles[static_cast<std::size_t>(kind - 1)]);
    if (!chooseSave(&m_mainWindow.getWindow()))
        return;
    std::string name;
    bool noExtension = false;
    // Cutting at the last dot lets the user type "Start" or "Start.xml" and get "Start" for both.
    // In this mode noExtension stays false, so it is not tested.
    if (!nameInFolder(getFileName(), kFolder, true, name, noExtension))
    {
        box(kSaveNotInFolder, kSaveCaption);
        return;
    }
    enGameFileManager& games = enGameFileManager::instance();
    const enName newName(name.c_str());
    if (kind == 1)
    {
        // A name that cannot be written keeps the game's name and files as they were.
        if (!writable(std::string(kFolder) + name + kExtension))
            return;
        // The order matters: the rename needs the old current game name, which setCurrentGame
        // replaces, and saveFiles then reads the new one to name the particles file.
        enBroker::instance().renameSaveFile(games.getCurrentGame(), newName);
        games.setCurrentGame(newName);
        saveFiles();
        return;
    }
    if (!writable(std::string(kFolder) + name + kExtension))
        return;
    enBroker::instance().renameSaveFile(games.getCurrentGame(), newName);
    // Kinds 2 to 4 write a single file and do not run saveFiles; the current game keeps its name.
    games.saveGame(newName, kind);
}

void wsGameFileMenu::box(const char* text, const char* caption)
{
    win32::messageBox(m_mainWindow.getWindow().handle(), text, caption, win32::MessageBoxIcon::Error);
}
