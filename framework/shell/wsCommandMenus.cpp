/*
 * Turns constant tables of command ids and texts into two menu popups, and hands out a key table
 * that sends four of the same ids. Both builders open a popup, append their rows through addItems
 * and close it again, so begin and end calls must stay paired. No command runs here: an id is a
 * bare number that has to agree with its receiver.
 */
#include "framework/shell/wsCommandMenus.h"

#include "framework/shell/wsMenuBar.h"

#include <array>
#include <string>

namespace
{

struct Item
{
    int command; // 0: a separator
    const char* text;
};

struct Popup
{
    const char* title;
    std::span<const Item> items;
};

constexpr int kNewToolWindow = 63;
constexpr int kFirstTreeEditor = 64; // 64 to 73: tree editor 0 to 9
// The limit keeps tree editor ids clear of the next id in use: index 9 gives 64 + 9 = 73, while
// index 10 would give 74, the Particle Editor's command.
constexpr int kMaxTreeEditors = 10;

constexpr Item kEditors[] = {
    {46, "&Egg Editor   F5"},   {59, "&Marker Editor   F6"}, {39, "&Broker Editor   F7"},
    {74, "&Particle Editor   F8"}, {48, "&Flow Builder"},    {0, ""},
    {kNewToolWindow, "&New Tool Window"},
};

// These ids repeat rows of kEditors, where the key is mere label text, so moving an editor to
// another key means editing both tables.
constexpr std::array kAccelerators = {
    wsAccelerator{win32::key::f1 + 4, 46},
    wsAccelerator{win32::key::f1 + 5, 59},
    wsAccelerator{win32::key::f1 + 6, 39},
    wsAccelerator{win32::key::f1 + 7, 74},
};

constexpr Item kCommandMenusMedia[] = {
    {1, "&Music Player..."},  {2, "Sound Player &1..."}, {3, "Sound Player &2..."},
    {4, "Sound Player &3..."}, {5, "Sound Player &4..."}, {7, "&Video Player..."},
    {60, "Model &Viewer..."},
};
constexpr Item kSelfTests[] = {
    {0, "&ASync Files"},         {8, "&Dependency Sort"},    {9, "Make &Dependencies"},
    {10, "Dependency &Layers"},  {11, "Dependency &List"},   {12, "&Empty Command"},
    {28, "&Time Smoother"},      {37, "&Game Tester"},       {13, "View Model Test &5"},
    {26, "View Model Test &6"},  {27, "View Model Test &1"}, {62, "View Model Test &4"},
};
constexpr Item kTestScenes[] = {
    {24, "&Pelmar"},         {29, "&Dovric"},         {56, "Hit Test Line &0"}, {57, "Hit Test Line &1"},
    {58, "Hit Test Line &2"}, {17, "Test &Track"},    {18, "&Animation"},       {19, "&Course"},
    {20, "Bodge &5"},        {14, "Bodge &9"},        {15, "Bodge 1&0"},        {16, "Bodge &7"},
    {23, "Bodge 11"},        {30, "Bodge &1"},        {31, "Bodge &2"},         {32, "Bodge 0"},
};
constexpr Item kDumps[] = {
    {40, "Dump &4"},
    {61, "Dump &2"},
};
constexpr Popup kDebugPopups[] = {
    {"&Media", kCommandMenusMedia},
    {"&Self Tests", kSelfTests},
    {"Test S&cenes", kTestScenes},
    {"D&umps", kDumps},
};
constexpr Item kDebugItems[] = {
    {87, "Windowed &Layout"},
    {88, "&BuildData"},
};

void addItems(wsMenuBar& bar, std::span<const Item> items)
{
    for (const Item& item : items)
    {
        // Both parts are tested because id 0 alone can be a real row: "&ASync Files" has command 0
        // and must still appear as an item.
        if (item.command == 0 && item.text[0] == '\0')
            bar.addSeparator();
        else
            bar.addItem(item.command, item.text, true);
    }
}

} // namespace

void wsCommandMenus::buildEditors(wsMenuBar& bar, int openTreeEditors)
{
    bar.beginPopup("&Editors", true);
    addItems(bar, kEditors);
    for (int index = 0; index < openTreeEditors && index < kMaxTreeEditors; ++index)
    {
        const std::string text = "Tree Editor &" + std::to_string(index);
        bar.addItem(kFirstTreeEditor + index, text.c_str(), true);
    }
    bar.endPopup();
}

void wsCommandMenus::buildDebug(wsMenuBar& bar)
{
    bar.beginPopup("&Debug", true);
    for (const Popup& popup : kDebugPopups)
    {
        // Nested, since "&Debug" is still open; its own endPopup comes after the last plain items.
        bar.beginPopup(popup.title, true);
        addItems(bar, popup.items);
        bar.endPopup();
    }
    bar.addSeparator();
    addItems(bar, kDebugItems);
    bar.endPopup();
}

std::span<const wsAccelerator> wsCommandMenus::accelerators()
{
    // The span views a table with static storage, so it stays valid after the call.
    return kAccelerators;
}
