// Controls paint themselves in one flat look (Controls_paint.cpp).
#pragma once

#include "platform/win32/Types.h"

namespace win32::internal {

void paintControl(WindowHandle window);
// A dropped combo's list, into its popup window.
void paintDroppedList(WindowHandle list, WindowHandle combo);

}  // namespace win32::internal
