#include "platform/win32/HeadlessDisplay.h"

#include <algorithm>

namespace win32 {

int HeadlessDisplay::count(Event event, WindowHandle window) const
{
    return static_cast<int>(std::count(records_.begin(), records_.end(), Record{event, window}));
}

}  // namespace win32
