// The broker and particle editors on the display: opened by the main window's
// commands as SDL windows of their own, driven by SDL's own mouse events, and
// checked in what their canvases show and in the values they store.
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/broker/enBroker.h"
#include "editor/broker/wsBrokerEditor.h"
#include "editor/broker/wsBrokerValueDialog.h"
#include "editor/host/wsEditor.h"
#include "editor/particle/wsParticleEditor.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/shell/wsMainWindow.h"
#include "framework/shell/wsWindow.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "program/tests/display/GameDisplay.h"

#include <string>

namespace
{

// Drives the broker and particle editors end to end through SDL. Helpers turn client points into
// pushed mouse events, pump the message queue and read the canvas back. Each test seeds a
// singleton store, opens an editor by a main window command, clicks a row, and lets a dialog
// script act inside the dialog which that click opens. The script has to be filled before the
// double click, because the dialog runs while the pump hands the clicks out. The fixture puts the
// shared stores and editors back afterwards.
constexpr int kDisplayedRow = win32::controlMetrics::rowHeight;
constexpr int kDisplayedIndent = win32::controlMetrics::treeIndent;

// The click count stays 1 for every press, so a double click is sent as two plain press and
// release pairs and is left to the receiving side to recognise.
SDL_Event displayedButtonEvent(bool down, win32::Point at, std::uint32_t window)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    return e;
}

// A click at a point of the window's client area, pushed as SDL's events.
void displayedClickAt(sdl::SdlDisplay& display, win32::WindowHandle window, win32::Point client, int times = 1)
{
    // SDL reports mouse positions within the whole SDL window, so the client area's offset has to
    // be added to a client point.
    const win32::Point offset = display.clientOffset(window);
    const win32::Point at{client.x + offset.x, client.y + offset.y};
    const std::uint32_t id = SDL_GetWindowID(display.sdlWindow(window));
    for (int i = 0; i < times; ++i)
    {
        for (bool down : {true, false})
        {
            SDL_Event event = displayedButtonEvent(down, at, id);
            // SDL copies the event, so the local may go out of scope. A failed assertion leaves
            // only this helper; the calling test runs on.
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
    }
}

void displayedPumpRounds()
{
    // Handling one message can cause others, such as a repaint after a click; the later rounds
    // give those a chance to go out before a canvas is read.
    for (int round = 0; round < 3; ++round)
        win32::pumpPending();
}

// The leftmost black pixel of a tree row at or right of x; -1 when none.
int displayedFirstInk(const sdl::Canvas& canvas, win32::Point offset, int row, int fromX, int toX)
{
    // Columns form the outer loop, so the first hit is the leftmost one. Two pixels at the top and
    // bottom of the row are skipped, toX is exclusive, and only exact black counts.
    for (int x = fromX; x < toX; ++x)
        for (int y = row * kDisplayedRow + 2; y < (row + 1) * kDisplayedRow - 2; ++y)
            if (canvas.pixel(x + offset.x, y + offset.y) == sdl::colour::black)
                return x;
    return -1;
}

// The main window with the installed editor behind its commands.
struct DisplayedEditors : wsMainWindowHost
{
    wsEditorWindow* editor(wsEditorKind kind) override { return wsEditor::instance().editor(kind); }
};

// The broker's contents are saved and restored around each test, while the particle table is
// simply reset.
class BrokerParticleDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved.assign(enBroker::instance());
        enBroker::instance().clear();
        ASSERT_TRUE(main.create(&mainWindow, nullptr, win32::style::overlappedWindow));
    }
    void TearDown() override
    {
        // The editors belong to a singleton and outlive the test, so both are closed whichever one
        // was opened, and before the main window goes.
        for (wsEditorKind kind : {wsEditorKind::Broker, wsEditorKind::Particle})
            wsEditor::instance().editor(kind)->close();
        main.destroy();
        enBroker::instance().assign(saved);
        enParticleRecordManager::instance().reset();
        // Drains what the closing left queued, so that it does not reach the next test.
        win32::pumpPending();
    }

    enBroker saved;
    DisplayedEditors host;
    wsWindow main;
    // Must stay declared after main and host, since members are initialised in order and this one
    // is given both.
    wsMainWindow mainWindow{main, host};
};

TEST_F(BrokerParticleDisplayTest, BrokerEditorExpandsByItsBoxAndEditsALeafInItsDialog)
{
    sdl::SdlDisplay* display = sdl::SdlDisplay::installed();
    ASSERT_NE(display, nullptr);
    enBroker& broker = enBroker::instance();
    // Once unfolded, this one value gives four rows: Broker 0, Race 1, Car1 2 and Finished 3.
    broker.setBool(enName("Race/Car1/Finished"), true);
    mainWindow.onCommand(39);
    auto* editor = dynamic_cast<wsBrokerEditor*>(wsEditor::instance().editor(wsEditorKind::Broker));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isOpen());
    const win32::WindowHandle window = editor->window().handle();
    ASSERT_NE(display->sdlWindow(window), nullptr);
    displayedPumpRounds();

    // Rows: Broker, Race (folded). The box of Race opens it; Car1 shows one indent deeper.
    ASSERT_EQ(editor->itemText(editor->childWithText(editor->root(), "Race")), "Race");
    constexpr int raceRow = 1;
    // An item at depth d has its box centred at d + 1/2 indents and its text from d + 1. Race, at
    // depth 1, is hit at 1.5 indents and its text is sought from 2.
    displayedClickAt(*display, window, {kDisplayedIndent + kDisplayedIndent / 2, raceRow * kDisplayedRow + kDisplayedRow / 2});
    displayedPumpRounds();
    const sdl::Canvas* canvas = display->canvas(window);
    ASSERT_NE(canvas, nullptr);
    const win32::Point offset = display->clientOffset(window);
    const int raceText = displayedFirstInk(*canvas, offset, raceRow, 2 * kDisplayedIndent, 2 * kDisplayedIndent + 40);
    const int car1Text = displayedFirstInk(*canvas, offset, raceRow + 1, 3 * kDisplayedIndent, 3 * kDisplayedIndent + 40);
    ASSERT_GE(raceText, 0);
    ASSERT_GE(car1Text, 0);
    // Two pixels of slack, because the first black pixel depends on the shape of each first
    // letter.
    EXPECT_NEAR(car1Text - raceText, kDisplayedIndent, 2);

    // Car1's box, then a double click on the leaf: its check box and "Ok" store false.
    displayedClickAt(*display, window, {2 * kDisplayedIndent + kDisplayedIndent / 2, (raceRow + 1) * kDisplayedRow + kDisplayedRow / 2});
    displayedPumpRounds();
    win32::DialogScript script;
    std::string caption;
    int matrixWidth = 0;
    int matrixHeight = 0;
    script.add([&](win32::WindowHandle dialog) {
        caption = win32::getWindowText(dialog);
        // Both clicks are only queued here and handled after the step returns. The check box must
        // come first, as Ok ends the dialog.
        displayedClickAt(*display, dialog, {16 + 10, 120 + 9});
        displayedClickAt(*display, dialog, {16 + 40, 224 + 11});
    });
    script.add([&](win32::WindowHandle dialog) {
        // The type box dropped, then its fourth entry: Matrix.
        displayedClickAt(*display, dialog, {100, 80 + 10});
        displayedPumpRounds();
        win32::WindowHandle list = win32::WindowHandle::None;
        for (win32::WindowHandle child : win32::getChildren(dialog))
            list = win32::comboIsDropped(child) ? win32::comboDroppedList(child) : list;
        ASSERT_NE(list, win32::WindowHandle::None);
        // Index 3 is the fourth entry: three whole rows are skipped, then half a row reaches its
        // middle.
        displayedClickAt(*display, list, {20, 1 + 3 * kDisplayedRow + kDisplayedRow / 2});
        displayedPumpRounds();
        // Read before the command below, while the dialog's window still exists.
        SDL_GetWindowSize(display->sdlWindow(dialog), &matrixWidth, &matrixHeight);
        win32::sendMessage(dialog, win32::message::command, 1199, 0);
    });
    const int leafRow = raceRow + 2;
    displayedClickAt(*display, window, {4 * kDisplayedIndent, leafRow * kDisplayedRow + kDisplayedRow / 2}, 2);
    displayedPumpRounds();
    EXPECT_EQ(caption, "Edit Broker Value");
    EXPECT_FALSE(broker.getBool(enName("Race/Car1/Finished")));
    // Together with the check above, this tells a stored false from an entry that has gone
    // missing.
    EXPECT_FALSE(broker.isEmpty(enName("Race/Car1/Finished")));

    displayedClickAt(*display, window, {4 * kDisplayedIndent, leafRow * kDisplayedRow + kDisplayedRow / 2}, 2);
    displayedPumpRounds();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(matrixWidth, 350);
    EXPECT_EQ(matrixHeight, 364);
    // Matrix was picked in the second dialog but not stored, so the entry keeps its type.
    EXPECT_EQ(broker.getEntry(enName("Race/Car1/Finished"))->getType(), enXmlData::kBool);
}

TEST_F(BrokerParticleDisplayTest, ParticleEditorOpensARecordAndItsTabsShowTheirPages)
{
    sdl::SdlDisplay* display = sdl::SdlDisplay::installed();
    ASSERT_NE(display, nullptr);
    enParticleRecordManager& table = enParticleRecordManager::instance();
    table.reset();
    table.addOrReplace(enParticleRecord(enName("smoke")));
    mainWindow.onCommand(74);
    auto* editor = dynamic_cast<wsParticleEditor*>(wsEditor::instance().editor(wsEditorKind::Particle));
    ASSERT_NE(editor, nullptr);
    const win32::WindowHandle window = editor->window().handle();
    ASSERT_NE(display->sdlWindow(window), nullptr);
    displayedPumpRounds();

    win32::DialogScript script;
    std::string caption;
    bool speedShown = false;
    bool speedDrawn = false;
    script.add([&](win32::WindowHandle dialog) {
        caption = win32::getWindowText(dialog);
        // Tabs are their text and a padding of 6 on each side: "Speed" follows four others.
        const int cell = win32::systemFontCell.width;
        int left = 0;
        for (const char* tab : {"Model", "Physical Properties", "Intensity", "Size"})
            left += static_cast<int>(std::string(tab).size()) * cell + 12;
        displayedClickAt(*display, dialog, {left + 20, win32::controlMetrics::tabHeight / 2});
        // Pumped inside the step, because the page is examined before the dialog closes.
        displayedPumpRounds();
        // The control sits on a page, itself a child of the dialog, so the search goes through
        // each child.
        for (win32::WindowHandle child : win32::getChildren(dialog))
            speedShown = speedShown || win32::findChildById(child, 1115) != win32::WindowHandle::None;
        const sdl::Canvas* canvas = display->canvas(dialog);
        const win32::Point offset = display->clientOffset(dialog);
        int ink = 0;
        for (int x = 16; x < 16 + 200; ++x)
            for (int y = 50; y < 50 + 40; ++y)
                ink += canvas && canvas->pixel(x + offset.x, y + offset.y) == sdl::colour::black;
        speedDrawn = ink > 20;
        win32::sendMessage(dialog, win32::message::command, win32::idCancel, 0);
    });
    // Looked up, not assumed to be 0, so the click follows the record wherever the table holds it.
    const int smokeRow = table.indexOf(enName("smoke"));
    displayedClickAt(*display, window, {40, win32::controlMetrics::headerHeight + smokeRow * kDisplayedRow + kDisplayedRow / 2}, 2);
    displayedPumpRounds();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(caption, "Editing Particle Record [smoke]");
    EXPECT_TRUE(speedShown);
    EXPECT_TRUE(speedDrawn);
}

} // namespace
