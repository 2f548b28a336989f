#include "platform/win32/HeadlessDisplay.h"

#include <algorithm>

namespace win32 {

bool HeadlessDisplay::windowCreated(WindowHandle window)
{
    if (refusals_ > 0) {
        --refusals_;
        add(Event::Refused, window);
        return false;
    }
    add(Event::Created, window);
    return true;
}

int HeadlessDisplay::count(Event event, WindowHandle window) const
{
    return static_cast<int>(std::count(records_.begin(), records_.end(), Record{event, window}));
}

}  // namespace win32
