#include "framework/shell/wsGameFileMenu.h"

#include "core/files/enDataFolders.h"
#include "framework/shell/wsMainWindow.h"
#include "framework/shell/wsMenuBar.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/MessageBox.h"

namespace
{

constexpr int kCancelButton = 2; // a reset is never the default

} // namespace

wsGameFileMenu::wsGameFileMenu(wsMainWindow& mainWindow) : m_mainWindow(mainWindow)
{
    addFilter("Game Files", "*.xml");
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

void wsGameFileMenu::onCommand(int id)
{
    if (id != kReset)
        return;
    const win32::MessageBoxAnswer answer =
        win32::messageBox(m_mainWindow.getWindow().handle(), "Are you sure that you want to reset the game?",
                          "Reset Game", win32::MessageBoxIcon::Warning, win32::MessageBoxButtons::OkCancel,
                          kCancelButton);
    if (answer != win32::MessageBoxAnswer::Ok)
        return;
    m_mainWindow.hideEditors();
    m_mainWindow.getHost().resetGame();
}
