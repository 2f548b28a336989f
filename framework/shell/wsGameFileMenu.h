#pragma once

#include "framework/shell/wsFileDialog.h"

#include <string>

class wsMainWindow;
class wsMenuBar;

// The "&Game" menu of the main window and the handling of its commands, on a
// file dialog for the game files under the game data folder. Made for one
// build or one command; holds nothing else.
class wsGameFileMenu : public wsFileDialog
{
public:
    static constexpr int kDumpBehaviours = 41;
    static constexpr int kDumpBroker = 42;
    static constexpr int kExit = 47;
    static constexpr int kOpen = 49;
    static constexpr int kReset = 50;
    static constexpr int kSaveFiles = 51;
    static constexpr int kSaveGame = 52; // save as, kinds 1 to 4: 52 to 55
    static constexpr int kSavePS2Version = 55;

    explicit wsGameFileMenu(wsMainWindow& mainWindow);

    // Appends "&Game" with "&Reset...", a separator and "E&xit".
    void build(wsMenuBar& bar);
    // Appends "&Files": open, save and save as of the game files, and the
    // behaviour and broker dumps.
    void buildFiles(wsMenuBar& bar);
    // Acts on its own commands and ignores the others. Reset asks first, then
    // hides the editors and resets the game. A chosen path names a game only
    // inside "DataGame/"; a name that would leave it is refused.
    void onCommand(int id);

private:
    void askReset();
    void open();
    void saveFiles();
    void saveAs(int kind);
    // False, with the read-only box, when the path cannot be written.
    bool writable(const std::string& path);
    void box(const char* text, const char* caption);

    wsMainWindow& m_mainWindow;
};
