/*
 * Runs the branch dialog against a broker of the test's own and checks what it leaves in accepted,
 * decided and answer. Each test queues a script that works the dialog's controls through window
 * messages during run(), and judges the results once run() has returned.
 */
#include "editor/broker/wsBrokerBranchDialog.h"

#include "core/broker/enBroker.h"
#include "editor/broker/wsBrokerDialogResources.h"
#include "editor/tests/wsEditorTestTools.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"

#include <string>
#include <vector>

namespace
{

using namespace wsBrokerDialogResources;

// GoogleTest builds a new fixture for each test, so save files added to the broker in one test
// don't reach another.
class wsBrokerBranchDialogTest : public wsEditorWindowTest
{
protected:
    win32::WindowHandle branchItem(win32::WindowHandle dialog, int id) const
    {
        return win32::findChildById(dialog, static_cast<std::uint32_t>(id));
    }
    // Sends what a button click would: the id in the low word and zero, the click notification, in
    // the high word.
    void branchPress(win32::WindowHandle dialog, int id) const
    {
        win32::sendMessage(dialog, win32::message::command, static_cast<win32::WParam>(id), 0);
    }

    enBroker broker;
};

TEST_F(wsBrokerBranchDialogTest, OkUntouchedDecidesNothingAndAppliesOnlyTheSaveFile)
{
    // The pass without files has to come first, because both passes share the fixture's broker and
    // the second one adds to it.
    for (bool withFiles : {false, true})
    {
        SCOPED_TRACE(withFiles);
        if (withFiles)
        {
            // Added in reverse, so that the expected Alpha, zeta shows a sorted list and not the
            // order of adding.
            broker.addSaveFile(enName("zeta"));
            broker.addSaveFile(enName("Alpha"));
        }
        wsBrokerBranchDialog dialog(broker);
        win32::DialogScript script;
        std::vector<std::string> listed;
        std::vector<int> states;
        // The script runs inside run(), so the locals it captures by reference must live until
        // that returns.
        script.add([&](win32::WindowHandle window) {
            const win32::WindowHandle box = branchItem(window, wsBrokerBranchDialog::kSaveFileBoxId);
            for (int i = 0; i < win32::comboCount(box); ++i)
                listed.push_back(win32::comboItemText(box, i).value_or(""));
            for (int id : {kSaveWithGame, kSaveWithPlayerState, kSaveWithOptions})
                states.push_back(win32::buttonState(branchItem(window, id)));
            branchPress(window, kOk);
        });
        dialog.run();
        EXPECT_TRUE(dialog.accepted);
        EXPECT_EQ(dialog.decided, 0u);
        // 2 is the indeterminate state of a Win32 check box: the user has chosen neither on nor
        // off, which is why decided stays 0.
        EXPECT_EQ(states, (std::vector<int>{2, 2, 2}));
        if (withFiles)
        {
            EXPECT_EQ(listed, (std::vector<std::string>{"Alpha", "zeta"}));
            EXPECT_EQ(dialog.answer.getSaveFile(), enName("Alpha"));
        }
        else
        {
            EXPECT_TRUE(listed.empty());
            EXPECT_EQ(dialog.answer.getSaveFile(), enName("__NO_CHANGE"));
        }
    }
}

TEST_F(wsBrokerBranchDialogTest, SaveWithOptionsChecksTheGameFileBoxAndDecidesBothBits)
{
    broker.addSaveFile(enName("Stage"));
    wsBrokerBranchDialog dialog(broker);
    win32::DialogScript script;
    int gameBox = -1;
    script.add([&](win32::WindowHandle window) {
        win32::setButtonState(branchItem(window, kSaveWithOptions), 1);
        // Sent after the options box is ticked and before the game box is read, which must have
        // become 1 by then though the script never sets it.
        win32::sendMessage(window, win32::message::user + 50, 0, 0);
        gameBox = win32::buttonState(branchItem(window, kSaveWithGame));
        win32::setWindowText(branchItem(window, wsBrokerBranchDialog::kSaveFileBoxId), "NewStage");
        branchPress(window, kOk);
    });
    dialog.run();
    EXPECT_EQ(gameBox, 1);
    EXPECT_TRUE(dialog.accepted);
    // Two bits for the two ticked boxes; the clear bit between them is the player state box, left
    // undecided.
    EXPECT_EQ(dialog.decided, 0b101u);
    EXPECT_TRUE(dialog.answer.getFlag(enXmlData::kSaveFlag));
    EXPECT_TRUE(dialog.answer.getFlag(enXmlData::kOptionsFlag));
    EXPECT_FALSE(dialog.answer.getFlag(enXmlData::kPlayerStateFlag));
    EXPECT_EQ(dialog.answer.getSaveFile(), enName("NewStage"));
    // OK also adds the typed name to the broker, behind the Stage it already held.
    EXPECT_EQ(broker.getSaveFiles().back(), enName("NewStage"));
}

TEST_F(wsBrokerBranchDialogTest, CloseBoxAndCancelAcceptNothing)
{
    for (bool closeBox : {true, false})
    {
        SCOPED_TRACE(closeBox);
        wsBrokerBranchDialog dialog(broker);
        win32::DialogScript script;
        script.add([&](win32::WindowHandle window) {
            // Ticked first, so that the zero in decided below shows a change being dropped and not
            // merely that none was made.
            win32::setButtonState(branchItem(window, kSaveWithPlayerState), 1);
            // The close box arrives as a system command and Cancel as a button's command, so the
            // two ways out are tried separately.
            if (closeBox)
                win32::sendMessage(window, win32::message::systemCommand, win32::systemCommand::close, 0);
            else
                branchPress(window, kCancel);
        });
        dialog.run();
        EXPECT_FALSE(dialog.accepted);
        EXPECT_EQ(dialog.decided, 0u);
    }
}

} // namespace
