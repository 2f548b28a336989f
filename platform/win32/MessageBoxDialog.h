// A message box as a person sees it on a display: a modal dialog of our
// window system with the box's caption, its text line by line, an icon mark
// beside it and one push button per answer, the default one focused. Return
// presses the focused button, Tab moves between them, Escape (and the close
// box) answers Cancel where the box has it, OK on a box with OK alone, and
// does nothing otherwise. Main thread only.
#pragma once

#include "platform/win32/MessageBox.h"

#include <optional>
#include <vector>

namespace win32 {

namespace messageBoxDialog {
inline constexpr int resourceId = 0xFD02;
inline constexpr std::uint32_t idYes = 6;
inline constexpr std::uint32_t idNo = 7;
inline constexpr std::uint32_t firstTextId = 100;  // one static text a line, in order
inline constexpr std::uint32_t iconId = 99;
}  // namespace messageBoxDialog

// The answers of the box's buttons, left to right.
std::vector<MessageBoxAnswer> messageBoxAnswers(MessageBoxButtons buttons);
// The button id of an answer (1 OK, 2 Cancel, 6 Yes, 7 No).
std::uint32_t messageBoxButtonId(MessageBoxAnswer answer);

// The person's answer; none when the dialog could not be shown.
std::optional<MessageBoxAnswer> showMessageBoxDialog(const MessageBoxRequest& request);

}  // namespace win32
