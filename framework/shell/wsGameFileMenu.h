#pragma once

#include "framework/shell/wsFileDialog.h"

class wsMainWindow;
class wsMenuBar;

// The "&Game" menu of the main window and the handling of its commands, on a
// file dialog for the game files under the game data folder. Made for one
// build or one command; holds nothing else.
class wsGameFileMenu : public wsFileDialog
{
public:
    static constexpr int kReset = 50;
    static constexpr int kExit = 47;

    explicit wsGameFileMenu(wsMainWindow& mainWindow);

    // Appends "&Game" with "&Reset...", a separator and "E&xit".
    void build(wsMenuBar& bar);
    // Acts on its own commands and ignores the others. Reset asks first, then
    // hides the editors and resets the game.
    void onCommand(int id);

private:
    wsMainWindow& m_mainWindow;
};
