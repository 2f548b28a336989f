/*
 * Builds the scene menu and carries out its commands: opening, saving, reloading and resetting
 * scenes, switching the load options, dumping entities and leaving. Commands arrive as ids in
 * onCommand, which passes them to one method each or to a manager. Paths are checked before the
 * scene manager is called, and a refusal shows a box and leaves the scene as it was. The load
 * switches are kept in the broker, so separate menu objects share them. The editors are hidden
 * before a scene is loaded or reset.
 */
#include "editor/menus/wsSceneFileMenu.h"

#include "core/broker/enBroker.h"
#include "core/files/enDataFolders.h"
#include "core/files/wsFile.h"
#include "core/text/enLog.h"
#include "framework/app/wsApplication.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enSceneManager.h"
#include "framework/shell/wsMenuBar.h"
#include "framework/shell/wsMessagePump.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/MessageBox.h"


namespace
{

// The slash at the end is needed, as scene names are appended to it directly.
constexpr const char* kFolder = "DataScene/";
constexpr const char* kExtension = ".xml";
constexpr int kCancelButton = 2; // a reset is never the default

constexpr const char* kOpenCaption = "Open Scene";
constexpr const char* kSaveCaption = "Save Scene";
constexpr const char* kReloadCaption = "Reload Scene";
constexpr const char* kNotInFolder = "Can't open scene - file is not in the DataScene directory.";
constexpr const char* kXmlExpected = "Can't open scene - .xml expected.";
constexpr const char* kSaveNotInFolder =
    "Can't save scene - you need to specify a filename in the DataScene directory.";
} // namespace

wsSceneFileMenu::wsSceneFileMenu(const wsWindow* owner) : m_owner(owner)
{
    addFilter("Scene Files", "*.xml");
    setFileName(enDataFolders::instance().getScenePath());
}

void wsSceneFileMenu::build(wsMenuBar& bar)
{
    enBroker& broker = enBroker::instance();
    // Only a missing switch is set, so building the menu again keeps what the user chose.
    for (const char* path : {kHatchOnLoadPath, kResetOnLoadPath})
        if (!broker.isDefined(enName(path)))
            broker.setBool(enName(path), true);

    bar.beginPopup("&Scene", true);
    bar.addItem(kReset, "&Reset...", true);
    bar.addItem(kOpen, "&Open...", true);
    bar.addSeparator();
    bar.addItem(kSave, "&Save", true);
    bar.addItem(kSaveAs, "Save &As...", true);
    bar.addSeparator();
    bar.addItem(kSaveThenReload, "Save &Then Reload", true);
    bar.addItem(kReload, "Re&load", true);
    bar.addSeparator();
    bar.addCheckItem(kHatchOnLoad, "Hatch On Load", true, broker.getBool(enName(kHatchOnLoadPath)));
    bar.addCheckItem(kResetOnLoad, "Reset On Load", true, broker.getBool(enName(kResetOnLoadPath)));
    bar.addSeparator();
    // The popup opens inside the scene popup, so each needs its own endPopup, the inner one first.
    bar.beginPopup("&Dump", true);
    bar.addItem(kDumpEntities, "&Entitites", true);
    bar.endPopup();
    bar.addSeparator();
    bar.addItem(kExit, "E&xit", true);
    bar.endPopup();
}

void wsSceneFileMenu::onCommand(int id)
{
    switch (id)
    {
    case kDumpEntities:
        enEntityManager::instance().dump();
        enEntityManager::instance().getSorter().dump();
        break;
    case kExit:
        wsMessagePump::instance().quit();
        break;
    case kOpen:
        open();
        break;
    case kReset:
        askReset();
        break;
    case kSave:
        save(false);
        break;
    case kSaveAs:
        saveAs();
        break;
    case kSaveThenReload:
        // Hidden here because save also serves the plain Save, which leaves the editors open.
        hideEditors();
        save(true);
        break;
    case kReload:
        reload();
        break;
    case kHatchOnLoad:
        toggle(kHatchOnLoadPath);
        break;
    case kResetOnLoad:
        toggle(kResetOnLoadPath);
        break;
    default:
        break;
    }
}

void wsSceneFileMenu::open()
{
    setTitle(kOpenCaption);
    if (!chooseOpen(m_owner))
        return;
    // Kept as a copy of the full path, which is logged beside the scene name made from it.
    const std::string chosen = getFileName();
    std::string name;
    bool noExtension = false;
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
    // This comes after both checks, so a refused choice leaves the editors as they are.
    hideEditors();
    logPrintf("[%s]->[%s]\n", chosen.c_str(), name.c_str());
    // The switches are read at the moment of loading, so a toggle counts from the next Open on.
    enBroker& broker = enBroker::instance();
    enSceneManager::instance().loadScene(enName(name.c_str()), broker.getBool(enName(kResetOnLoadPath)),
                                         broker.getBool(enName(kHatchOnLoadPath)));
}

void wsSceneFileMenu::askReset()
{
    const win32::MessageBoxAnswer answer = win32::messageBox(
        m_owner ? m_owner->handle() : win32::WindowHandle::None, "Are you sure that you want to reset the scene?",
        "Reset Scene", win32::MessageBoxIcon::Warning, win32::MessageBoxButtons::OkCancel, kCancelButton);
    // Anything but OK, closing the box included, leaves the scene alone.
    if (answer != win32::MessageBoxAnswer::Ok)
        return;
    hideEditors();
    enSceneManager::instance().resetScene();
}

// Shows the reason itself, so the callers just return on false. The folder is checked first, which
// gives a missing folder its own message and not the one about a read-only file.
bool wsSceneFileMenu::writable(const std::string& path)
{
    if (!wsFile::folderExists(path.c_str()))
    {
        const std::string text = "Can't save scene - The folder of [" + path + "] does not exist";
        box(text.c_str(), kSaveCaption);
        return false;
    }
    if (!wsFile::canWrite(path.c_str()))
    {
        const std::string text = "Can't save scene - The file [" + path + "] is read only";
        box(text.c_str(), kSaveCaption);
        return false;
    }
    return true;
}

void wsSceneFileMenu::save(bool reload)
{
    const std::string file = withExtension(enSceneManager::instance().getCurrentScene().textOrEmpty(), kExtension);
    const std::string path = std::string(kFolder) + file;
    if (!writable(path))
        return;
    // Cuts at the last .xml, so dots inside the name survive: Stage2.old becomes the file
    // Stage2.old.xml and the name Stage2.old again.
    const std::string name = file.substr(0, file.rfind(kExtension));
    enSceneManager::instance().saveScene(enName(name.c_str()), reload);
}

void wsSceneFileMenu::saveAs()
{
    setTitle(kSaveCaption);
    if (!chooseSave(m_owner))
        return;
    std::string name;
    bool noExtension = false;
    // The extension flag is not looked at here, unlike in open, because the extension is added
    // below in any case.
    if (!nameInFolder(getFileName(), kFolder, true, name, noExtension))
    {
        box(kSaveNotInFolder, kSaveCaption);
        return;
    }
    const std::string path = std::string(kFolder) + name + kExtension;
    if (!writable(path))
        return; // the scene keeps its name and file
    enSceneManager& scenes = enSceneManager::instance();
    scenes.saveScene(enName(name.c_str()), false);
    // The name changes only once the checks are passed and the save is requested, so later plain
    // saves go to the new file.
    scenes.setCurrentScene(enName(name.c_str()));
}

void wsSceneFileMenu::reload()
{
    enSceneManager& scenes = enSceneManager::instance();
    // A file that is not there would drop the scene and its edits for nothing.
    const std::string path =
        std::string(kFolder) + withExtension(scenes.getCurrentScene().textOrEmpty(), kExtension);
    wsFile probe;
    if (!probe.exists(path.c_str()))
    {
        const std::string text = "Can't reload scene - The file [" + path + "] does not exist";
        box(text.c_str(), kReloadCaption);
        return;
    }
    hideEditors();
    // Both flags are fixed to true, so a reload resets and hatches whatever the menu's switches
    // say.
    scenes.loadScene(scenes.getCurrentScene(), true, true);
}

void wsSceneFileMenu::toggle(const char* path)
{
    enBroker& broker = enBroker::instance();
    broker.setBool(enName(path), !broker.getBool(enName(path)));
}

void wsSceneFileMenu::hideEditors()
{
    wsApplication::instance().hideEditors();
}

void wsSceneFileMenu::box(const char* text, const char* caption)
{
    // Without an owner the box is shown with no parent window.
    win32::messageBox(m_owner ? m_owner->handle() : win32::WindowHandle::None, text, caption,
                      win32::MessageBoxIcon::Error);
}
