// The "&Scene" menu and the handling of its commands, on a file dialog for
// the scene files under the scene data folder: open, reset, save (with or
// without reload), save as, reload, the load switches and the entity dump.
// Made for one build or one command; holds nothing else. A chosen path names
// a scene only inside "DataScene/"; a name that would leave it is refused.
#pragma once

#include "framework/shell/wsFileDialog.h"

#include <string>

class wsMenuBar;
class wsWindow;

class wsSceneFileMenu : public wsFileDialog
{
public:
    enum Command
    {
        kDumpEntities = 44,
        kExit = 47,
        kOpen = 79,
        kReset = 80,
        kSave = 81,
        kSaveAs = 82,
        kSaveThenReload = 83,
        kReload = 84,
        kHatchOnLoad = 85,
        kResetOnLoad = 86,
    };
    static constexpr const char* kHatchOnLoadPath = "Scene/HatchEggsOnLoad";
    static constexpr const char* kResetOnLoadPath = "Scene/ResetSceneOnLoad";

    // Null owner: the program's main window.
    explicit wsSceneFileMenu(const wsWindow* owner = nullptr);

    // Appends "&Scene"; defines the two load switches as true when unset.
    void build(wsMenuBar& bar);
    void onCommand(int id);

private:
    void open();
    void askReset();
    void save(bool reload);
    void saveAs();
    void reload();
    void toggle(const char* path);
    void hideEditors();
    void box(const char* text, const char* caption);
    // True when the scene file can be made there; otherwise an error box says why.
    bool writable(const std::string& path);

    const wsWindow* m_owner;
};
