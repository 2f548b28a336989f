/*
 * Runs the modal dialog that collects save settings for a branch and leaves them in answer,
 * decided and accepted for the caller; it changes no entries itself. run() registers the templates
 * and creates the dialog, whose messages then come to handleMessage(): the initial one sets up the
 * controls, Ok goes to accept(), and Cancel or the close box ends it unaccepted.
 */
#include "editor/broker/wsBrokerBranchDialog.h"

#include "core/broker/enBroker.h"
#include "editor/broker/wsBrokerDialogResources.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Window.h"

#include <array>

namespace
{

constexpr const char* kNoChange = "__NO_CHANGE";
constexpr int kBoxX = 16;
constexpr int kBoxY = 16;
constexpr int kBoxWidth = 192;

// Pairs a box with its flag. The position in kSaveBits is also the bit number in decided, and the
// editor's branchOptions() lists its flags in the same order, so the two must change together.
struct SaveBit
{
    int box;
    enXmlData::Flag flag;
};
constexpr std::array<SaveBit, 3> kSaveBits{{
    {wsBrokerDialogResources::kSaveWithGame, enXmlData::kSaveFlag},
    {wsBrokerDialogResources::kSaveWithPlayerState, enXmlData::kPlayerStateFlag},
    {wsBrokerDialogResources::kSaveWithOptions, enXmlData::kOptionsFlag},
}};

} // namespace

wsBrokerBranchDialog::wsBrokerBranchDialog(enBroker& broker) : m_broker(broker)
{
}

wsBrokerBranchDialog::~wsBrokerBranchDialog()
{
    saveFileBox.destroy();
}

void wsBrokerBranchDialog::run()
{
    wsBrokerDialogResources::registerAll();
    accepted = false;
    dialog.create(this, nullptr, wsBrokerDialogResources::kEditBrokerBranch, true, nullptr);
}

// The ticking comes before the switch, so it also holds for the message that carries Ok: with the
// player-state box ticked and the options box undecided, accept() already finds the game box
// ticked, and decided ends as 3 (bits 0 and 1).
void wsBrokerBranchDialog::handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam wParam,
                                         win32::LParam)
{
    // What is saved with the player state or the options is always saved.
    if (dialog.isChecked(wsBrokerDialogResources::kSaveWithPlayerState) ||
        dialog.isChecked(wsBrokerDialogResources::kSaveWithOptions))
        dialog.setCheck(wsBrokerDialogResources::kSaveWithGame, true);

    switch (message)
    {
    case win32::message::initDialog:
        initialise();
        break;
    case win32::message::command:
        switch (wParam & 0xFFFF)
        {
        case wsBrokerDialogResources::kOk:
            accept();
            break;
        case wsBrokerDialogResources::kCancel:
            accepted = false;
            dialog.endDialog(0);
            break;
        case kSaveFileBoxId:
            saveFileBox.onCommand(static_cast<unsigned>(wParam >> 16));
            break;
        default:
            break;
        }
        break;
    case win32::message::systemCommand:
        // The system uses the low four bits of this wParam itself, so they are masked off first.
        if ((wParam & win32::systemCommand::mask) == win32::systemCommand::close)
        {
            accepted = false;
            dialog.endDialog(0);
        }
        break;
    default:
        break;
    }
}

void wsBrokerBranchDialog::initialise()
{
    const win32::Point pointer = win32::getCursorPos();
    dialog.setPosition(pointer.x, pointer.y);
    if (saveFileBox.create(&dialog, kSaveFileBoxId, kBoxX, kBoxY, kBoxWidth))
    {
        saveFileBox.fill(m_broker);
        saveFileBox.setSelection(0);
        saveFileBox.show();
    }
    for (const SaveBit& bit : kSaveBits)
        dialog.setCheckState(bit.box, kUndecided);
    decided = 0;
    accepted = false;
}

void wsBrokerBranchDialog::accept()
{
    for (std::size_t i = 0; i < kSaveBits.size(); ++i)
    {
        // An undecided box, or one without a readable state, leaves its bit in decided clear, and
        // the caller must then not use that flag.
        const int state = dialog.getCheck(kSaveBits[i].box);
        if (state == kUndecided || state < 0)
            continue;
        answer.setFlag(kSaveBits[i].flag, state == 1);
        decided |= 1u << i;
    }
    const std::string text = saveFileBox.text();
    if (text.empty())
    {
        answer.setSaveFile(enName(kNoChange));
    }
    else
    {
        answer.setSaveFile(enName(text.c_str()));
        m_broker.addSaveFile(answer.getSaveFile());
    }
    accepted = true;
    dialog.endDialog(0);
}
