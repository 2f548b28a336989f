/*
 * Checks the value dialog on its own, without the editor around it. Each test builds a dialog on a
 * broker, fills dialog.entry, queues steps in a DialogScript and calls run(), which returns when
 * the dialog has ended. The steps act on the live controls while the dialog is open, and the
 * checks after run() read what was left in accepted and entry. A small parameter class, entered
 * once in the shared data list, serves the test that edits XML data.
 */
#include "editor/broker/wsBrokerValueDialog.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/broker/enXmlDataList.h"
#include "core/xml/enXmlElement.h"
#include "editor/broker/wsBrokerDialogResources.h"
#include "editor/tests/wsEditorTestTools.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"

#include <algorithm>
#include <string>

namespace
{

using namespace wsBrokerDialogResources;

// A parameter set of one float, "Grip".
class BrokerValueTestParams : public enParams
{
public:
    static constexpr const char* kClass = "BrokerValueTestParams";
    BrokerValueTestParams() : enParams(enName(kClass)) {}
    std::unique_ptr<enParams> create() const override { return std::make_unique<BrokerValueTestParams>(); }
    std::unique_ptr<enParams> clone() const override { return std::make_unique<BrokerValueTestParams>(*this); }
    std::unique_ptr<enXmlElement> writeParams() const override
    {
        auto element = std::make_unique<enXmlElement>(enName("Params"));
        enParamNode(element.get()).setFloat("Grip", grip);
        return element;
    }
    void readParams(const enXmlElement* element) override
    {
        // value starts as the present grip, and a missing element or unreadable number leaves grip
        // as it was.
        float value = grip;
        if (element && enParamNode(element).getFloat("Grip", value))
            grip = value;
    }
    float grip = 0.5f;
};

void brokerValueRegisterParams()
{
    // The list is one shared instance that outlives a test, so a repeated call must not add the
    // class twice.
    if (!enXmlDataList::instance().find(enName(BrokerValueTestParams::kClass)))
        enXmlDataList::instance().add(std::make_unique<BrokerValueTestParams>());
}

class wsBrokerValueDialogTest : public wsEditorWindowTest
{
protected:
    win32::WindowHandle item(win32::WindowHandle dialog, int id) const
    {
        return win32::findChildById(dialog, static_cast<std::uint32_t>(id));
    }
    std::string text(win32::WindowHandle dialog, int id) const { return win32::getWindowText(item(dialog, id)); }
    // Picks a type in the type box as the user does.
    void chooseType(win32::WindowHandle dialog, int type) const
    {
        // Setting a combo box's selection from code sends no notice to its dialog, so the
        // selection-changed command follows by hand: control id in the low word, notice code in
        // the high word. The type number doubles as the row in the box.
        win32::comboSetSelection(item(dialog, wsBrokerValueDialog::kTypeBoxId), type);
        win32::sendMessage(dialog, win32::message::command,
                           static_cast<win32::WParam>(wsBrokerValueDialog::kTypeBoxId) |
                               (static_cast<win32::WParam>(win32::commandCode::comboSelectionChanged) << 16),
                           0);
    }
    void press(win32::WindowHandle dialog, int id) const
    {
        // A zero high word is the code of a button click.
        win32::sendMessage(dialog, win32::message::command, static_cast<win32::WParam>(id), 0);
    }

    enBroker broker;
};

TEST_F(wsBrokerValueDialogTest, TypeSwitchShowsDefaultsAndTheEntrysOwnValueAgain)
{
    wsBrokerValueDialog dialog(broker);
    dialog.entry.setName(enName("Race/Grip"));
    dialog.entry.setFloat(2.5f);
    win32::DialogScript script;
    std::vector<std::string> shown;
    script.add([&](win32::WindowHandle window) {
        // The float shows as 2.50000; int, a type the entry does not hold, shows its default 1;
        // back on float the entry's own 2.50000 returns. Field 2001 is the second part of the
        // vector, with its default 1.00000.
        shown.push_back(text(window, 2000));
        chooseType(window, enXmlData::kInt);
        shown.push_back(text(window, 2000));
        chooseType(window, enXmlData::kFloat);
        shown.push_back(text(window, 2000));
        chooseType(window, enXmlData::kVector2);
        shown.push_back(text(window, 2001));
        press(window, kCancel);
    });
    dialog.run();
    EXPECT_EQ(shown, (std::vector<std::string>{"2.50000", "1", "2.50000", "1.00000"}));
    EXPECT_FALSE(dialog.accepted);
    // Cancel leaves the entry as it was given, despite the type changes.
    EXPECT_EQ(dialog.entry.getFloat(), 2.5f);
}

TEST_F(wsBrokerValueDialogTest, OkReadsNameValueFlagsAndNumbersThatAreNoNumbersKeepTheirValue)
{
    wsBrokerValueDialog dialog(broker);
    dialog.entry.setName(enName("Race/Laps"));
    dialog.entry.setInt(3);
    win32::DialogScript script;
    script.add([&](win32::WindowHandle window) {
        win32::setWindowText(item(window, wsBrokerValueDialog::kNameEditId), "Race/LapCount");
        // "laps" does not read as a number, so the entry keeps 3.
        win32::setWindowText(item(window, 2000), "laps");
        win32::setButtonState(item(window, kSaveWithOptions), 1);
        // Any message ticks the game-file box too.
        win32::sendMessage(window, win32::message::user + 50, 0, 0);
        EXPECT_EQ(win32::buttonState(item(window, kSaveWithGame)), 1);
        press(window, kOk);
    });
    dialog.run();
    ASSERT_TRUE(dialog.accepted);
    EXPECT_EQ(dialog.entry.getName(), enName("Race/LapCount"));
    EXPECT_EQ(dialog.entry.getInt(), 3);
    // Equality, not a bit test, so the player-state flag must be clear.
    EXPECT_EQ(dialog.entry.getFlags(), enXmlData::kSaveFlag | enXmlData::kOptionsFlag);
}

TEST_F(wsBrokerValueDialogTest, StringListShowsNoValueAndKeepsItsList)
{
    wsBrokerValueDialog dialog(broker);
    dialog.entry.setName(enName("Race/Names"));
    dialog.entry.setStringList({enString("a"), enString("b")});
    win32::DialogScript script;
    // False at the start, so the check after run() also fails if the step never ran.
    bool noControls = false;
    script.add([&](win32::WindowHandle window) {
        // Looked at while the dialog is open, when a value type with fields would have live
        // windows here.
        noControls = std::all_of(dialog.valueControls.begin(), dialog.valueControls.end(),
                                 [](const wsWindow& w) { return w.handle() == win32::WindowHandle::None; });
        EXPECT_EQ(win32::comboSelection(item(window, wsBrokerValueDialog::kTypeBoxId)), enXmlData::kStringList);
        press(window, kOk);
    });
    dialog.run();
    EXPECT_TRUE(noControls);
    ASSERT_TRUE(dialog.accepted);
    ASSERT_NE(dialog.entry.getStringList(), nullptr);
    EXPECT_EQ(dialog.entry.getStringList()->size(), 2u);
}

TEST_F(wsBrokerValueDialogTest, SaveFileBoxGivesNoSaveWhenEmptyAndRegistersATypedName)
{
    struct Case
    {
        const char* typed;
        const char* saveFile;
    };
    for (const Case& c : {Case{"", "__NO_SAVE"}, Case{"MyStage", "MyStage"}})
    {
        SCOPED_TRACE(c.typed);
        wsBrokerValueDialog dialog(broker);
        dialog.entry.setName(enName("Race/Flag"));
        dialog.entry.setBool(true);
        win32::DialogScript script;
        script.add([&](win32::WindowHandle window) {
            const win32::WindowHandle box = item(window, wsBrokerValueDialog::kSaveFileBoxId);
            // With no row selected, the typed text alone decides the save file.
            win32::comboSetSelection(box, -1);
            win32::setWindowText(box, c.typed);
            press(window, kOk);
        });
        dialog.run();
        ASSERT_TRUE(dialog.accepted);
        EXPECT_STREQ(dialog.entry.getSaveFile().getText(), c.saveFile);
    }
    const auto& files = broker.getSaveFiles();
    EXPECT_NE(std::find(files.begin(), files.end(), enName("MyStage")), files.end());
    // An empty field gives __NO_SAVE to the entry without adding it to the list; no editor was
    // opened here to add it either.
    EXPECT_EQ(std::find(files.begin(), files.end(), enName("__NO_SAVE")), files.end());
}

TEST_F(wsBrokerValueDialogTest, MatrixMakesTheDialogTaller)
{
    wsBrokerValueDialog dialog(broker);
    dialog.entry.setName(enName("Race/Frame"));
    dialog.entry.setBool(false);
    win32::DialogScript script;
    std::vector<int> heights;
    std::string cell;
    script.add([&](win32::WindowHandle window) {
        heights.push_back(win32::getClientRect(window).height());
        chooseType(window, enXmlData::kMatrix);
        heights.push_back(win32::getClientRect(window).height());
        EXPECT_EQ(win32::getClientRect(window).width(), 350);
        // The matrix fields are numbered from 2000, so 2015 is the last of the sixteen, where an
        // identity matrix has a 1.
        cell = text(window, 2000 + 15);
        press(window, kOk);
    });
    dialog.run();
    // The matrix needs 80 more than the bool, 364 against 284, while the width stays 350.
    EXPECT_EQ(heights, (std::vector<int>{284, 364}));
    EXPECT_EQ(cell, "1.00000");
    EXPECT_EQ(dialog.entry.getType(), enXmlData::kMatrix);
}

TEST_F(wsBrokerValueDialogTest, OtherControlsAreDisabledWhileTheParametersAreEdited)
{
    brokerValueRegisterParams();
    wsBrokerValueDialog dialog(broker);
    dialog.entry.setName(enName("Race/Tyres"));
    dialog.entry.setXmlData(std::make_unique<BrokerValueTestParams>());
    win32::DialogScript script;
    // Each flag starts as the opposite of what is expected, so a step that does not run cannot
    // pass.
    bool okEnabledInside = true;
    bool cancelEnabledInside = true;
    bool okEnabledAfter = false;
    script.add([&](win32::WindowHandle window) {
        win32::comboSelectPrefix(item(window, wsBrokerValueDialog::kClassBoxId), -1, BrokerValueTestParams::kClass);
        // This does not return until the parameter window has closed, so the next line sees the
        // controls as they are afterwards; the second step runs inside this call.
        press(window, kEditXml);
        okEnabledAfter = win32::isWindowEnabled(item(window, kOk));
        press(window, kOk);
    });
    script.add([&](win32::WindowHandle parameters) {
        const win32::WindowHandle owner = dialog.dialog.handle();
        okEnabledInside = win32::isWindowEnabled(item(owner, kOk));
        cancelEnabledInside = win32::isWindowEnabled(item(owner, kCancel));
        ASSERT_GE(dialog.parameters.controlCount(), 2);
        win32::setWindowText(dialog.parameters.control(1)->handle(), "0.75");
        // Posted rather than sent, so Enter is handled after this step has returned.
        win32::postKey(parameters, win32::key::enter);
    });
    dialog.run();
    EXPECT_FALSE(okEnabledInside);
    EXPECT_FALSE(cancelEnabledInside);
    EXPECT_TRUE(okEnabledAfter);
    ASSERT_TRUE(dialog.accepted);
    auto* params = dynamic_cast<BrokerValueTestParams*>(dialog.entry.getXmlData());
    ASSERT_NE(params, nullptr);
    // 0.75 has an exact float value, so plain equality holds.
    EXPECT_EQ(params->grip, 0.75f);
}

} // namespace
