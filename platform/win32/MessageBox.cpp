/*
 * Settles a box in messageBox: the newest live recorder's queue comes first, a modal dialog
 * second, and the default answer stands when neither gives a usable one. Recorders form a chain
 * through previous_, with messageBoxCurrentRecorder pointing at the newest. boxMutex covers that
 * pointer and the recorder's lists while a box is handled, and is let go only while a dialog is
 * up.
 */
#include "platform/win32/MessageBox.h"

#include "platform/win32/Dialog.h"
#include "platform/win32/MessageBoxDialog.h"
#include "platform/win32/internal/CodePage.h"

#include <cstdio>
#include <mutex>

namespace win32 {

namespace {

std::mutex boxMutex;
MessageBoxRecorder* messageBoxCurrentRecorder = nullptr;

bool offers(MessageBoxButtons buttons, MessageBoxAnswer answer)
{
    switch (buttons) {
    case MessageBoxButtons::Ok:
        return answer == MessageBoxAnswer::Ok;
    case MessageBoxButtons::OkCancel:
        return answer == MessageBoxAnswer::Ok || answer == MessageBoxAnswer::Cancel;
    case MessageBoxButtons::YesNo:
        return answer == MessageBoxAnswer::Yes || answer == MessageBoxAnswer::No;
    case MessageBoxButtons::YesNoCancel:
        return answer != MessageBoxAnswer::Ok;
    }
    return false;
}

const char* answerName(MessageBoxAnswer answer)
{
    switch (answer) {
    case MessageBoxAnswer::Ok:
        return "OK";
    case MessageBoxAnswer::Cancel:
        return "Cancel";
    case MessageBoxAnswer::Yes:
        return "Yes";
    case MessageBoxAnswer::No:
        return "No";
    }
    return "?";
}

}  // namespace

// A number the set has no button for falls through to the first one: OkCancel with 3 gives Ok,
// YesNoCancel with 3 gives Cancel and with 4 gives Yes. The result is a button of the given set,
// which the dialog relies on for its focus.
MessageBoxAnswer defaultAnswer(MessageBoxButtons buttons, int defaultButton)
{
    switch (buttons) {
    case MessageBoxButtons::Ok:
        break;
    case MessageBoxButtons::OkCancel:
        return defaultButton == 2 ? MessageBoxAnswer::Cancel : MessageBoxAnswer::Ok;
    case MessageBoxButtons::YesNo:
        return defaultButton == 2 ? MessageBoxAnswer::No : MessageBoxAnswer::Yes;
    case MessageBoxButtons::YesNoCancel:
        if (defaultButton == 2)
            return MessageBoxAnswer::No;
        return defaultButton == 3 ? MessageBoxAnswer::Cancel : MessageBoxAnswer::Yes;
    }
    return MessageBoxAnswer::Ok;
}

MessageBoxRecorder::MessageBoxRecorder()
{
    std::lock_guard lock(boxMutex);
    // Kept so the destructor can put the older recorder back. It is a plain pointer, so nested
    // recorders must end newest first.
    previous_ = messageBoxCurrentRecorder;
    messageBoxCurrentRecorder = this;
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    std::lock_guard lock(boxMutex);
    if (messageBoxCurrentRecorder == this)
        messageBoxCurrentRecorder = previous_;
}

MessageBoxAnswer messageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                            MessageBoxIcon icon, MessageBoxButtons buttons, int defaultButton)
{
    std::unique_lock lock(boxMutex);
    const MessageBoxRequest request{owner, std::string(text), std::string(caption), icon, buttons, defaultButton};
    // Worked out first because it is what remains when the queue is empty, no dialog may show, or
    // the dialog returns no answer.
    MessageBoxAnswer answer = defaultAnswer(buttons, defaultButton);
    if (MessageBoxRecorder* recorder = messageBoxCurrentRecorder) {
        recorder->requests_.push_back(request);
        if (!recorder->answers_.empty()) {
            const MessageBoxAnswer scripted = recorder->answers_.front();
            // Taken off before the check, so an answer this box lacks does not wait for the next
            // one: Yes queued for an OkCancel box with default button 2 gives Cancel.
            recorder->answers_.pop_front();
            return offers(buttons, scripted) ? scripted : answer;
        }
    } else if (modalDialogsShow()) {
        lock.unlock();  // the dialog's own loop runs meanwhile, and may show a box in turn
        if (const std::optional<MessageBoxAnswer> chosen = showMessageBoxDialog(request))
            answer = *chosen;
        lock.lock();
    }
    // The box's texts are the game's 8-bit ones; the terminal reads UTF-8.
    const std::string shownCaption = internal::windows1252ToUtf8(caption);
    const std::string shownText = internal::windows1252ToUtf8(text);
    std::fprintf(stderr, "[message box] %s: %s [%s]\n", shownCaption.c_str(), shownText.c_str(), answerName(answer));
    return answer;
}

}  // namespace win32
