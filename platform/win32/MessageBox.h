// Message boxes. Every box is kept by the recorder that is installed (if any)
// and answered from its queue of scripted answers, or with its default answer
// (its first button, or the one the caller makes the default) once the queue
// is empty. Without a recorder, on a thread with a display (or while a
// DialogScript has steps left for modal dialogs), the box is shown as
// MessageBoxDialog.h's modal dialog and the person answers; headless it is
// given its default answer. Each box then leaves a line on standard error (its
// Windows-1252 texts as UTF-8) with the answer it got.
#pragma once

#include "platform/win32/Types.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageBoxIcon { None, Error, Warning, Information, Question };
enum class MessageBoxAnswer { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
    WindowHandle owner = WindowHandle::None;
    std::string text;
    std::string caption;
    MessageBoxIcon icon = MessageBoxIcon::None;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    int defaultButton = 1;
};

// defaultButton: 1 for the first button, 2 for the second, 3 for the third;
// a number the box has no button for counts as 1.
MessageBoxAnswer messageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                            MessageBoxIcon icon = MessageBoxIcon::None,
                            MessageBoxButtons buttons = MessageBoxButtons::Ok, int defaultButton = 1);

MessageBoxAnswer defaultAnswer(MessageBoxButtons buttons, int defaultButton = 1);

// Installed while it lives (one at a time; a newer one hides the older until it
// dies). A scripted answer that is not one of the box's buttons is not used: the
// box gets its default answer and the scripted answer is dropped.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void queueAnswer(MessageBoxAnswer answer) { answers_.push_back(answer); }
    const std::vector<MessageBoxRequest>& requests() const { return requests_; }

private:
    friend MessageBoxAnswer messageBox(WindowHandle, std::string_view, std::string_view, MessageBoxIcon,
                                       MessageBoxButtons, int);

    MessageBoxRecorder* previous_;
    std::vector<MessageBoxRequest> requests_;
    std::deque<MessageBoxAnswer> answers_;
};

}  // namespace win32
