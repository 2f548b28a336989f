// For the egg dialog and egg editor tests: a registered behaviour with
// parameters, catalogues made from files of a folder of the test's own, and
// the small control operations a user does.
#pragma once

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "editor/files/wsResourceNameList.h"
#include "framework/entities/enAI.h"
#include "framework/entities/enAIList.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

// A behaviour with one float parameter "Gap" (default 2) for any slot.
class wsEggTestBehaviour : public enAI
{
public:
    static constexpr const char* kClassName = "EggTestBehaviourAI";
    wsEggTestBehaviour() : enAI(enName(kClassName)) {}
    std::unique_ptr<enAI> create() const override { return std::make_unique<wsEggTestBehaviour>(); }
    std::unique_ptr<enXmlElement> writeParams() const override
    {
        auto element = std::make_unique<enXmlElement>(enName(kClassName));
        enParamNode(element.get()).setFloat("Gap", gap);
        return element;
    }
    void readParams(enEntity*, const enXmlElement& params) override { enParamNode(&params).getFloat("Gap", gap); }
    float gap = 2.0f;

    static void registerOnce()
    {
        if (!enAIList::instance().find(enName(kClassName)))
            enAIList::instance().registerPrototype(std::make_unique<wsEggTestBehaviour>());
    }
};

// Files under a folder of the test program's own, named as given ("a.gxm").
inline std::string wsEggTestFolder(std::initializer_list<const char*> files)
{
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / ("egg_" + test);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* file : files)
        std::ofstream(folder / file) << "x";
    return folder.string();
}

inline win32::WindowHandle wsEggTestItem(win32::WindowHandle parent, int id)
{
    return win32::findChildById(parent, static_cast<std::uint32_t>(id));
}

inline void wsEggTestType(win32::WindowHandle parent, int id, const char* text)
{
    win32::setWindowText(wsEggTestItem(parent, id), text);
}

inline std::string wsEggTestText(win32::WindowHandle parent, int id)
{
    return win32::getWindowText(wsEggTestItem(parent, id));
}

// Picks a combo box item as a user does: the selection, then the box tells its parent.
inline void wsEggTestPick(win32::WindowHandle parent, int id, int index)
{
    win32::comboSetSelection(wsEggTestItem(parent, id), index);
    win32::sendMessage(parent, win32::message::command,
                       static_cast<win32::WParam>(id) | (win32::WParam{win32::commandCode::comboSelectionChanged} << 16),
                       0);
}

inline void wsEggTestPickText(win32::WindowHandle parent, int id, const std::string& text)
{
    const win32::WindowHandle combo = wsEggTestItem(parent, id);
    for (int i = 0; i < win32::comboCount(combo); ++i)
        if (win32::comboItemText(combo, i).value_or("") == text)
            return wsEggTestPick(parent, id, i);
    ADD_FAILURE() << "no item " << text;
}

inline std::string wsEggTestSelected(win32::WindowHandle parent, int id)
{
    const win32::WindowHandle combo = wsEggTestItem(parent, id);
    return win32::comboItemText(combo, win32::comboSelection(combo)).value_or("");
}

// A button clicked: its state as a click leaves it, then the command to its parent.
inline void wsEggTestClick(win32::WindowHandle parent, int id)
{
    win32::sendMessage(parent, win32::message::command, static_cast<win32::WParam>(id), 0);
}
