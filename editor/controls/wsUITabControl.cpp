/*
 * Creates a tab control at a fixed first size with the caller's style unchanged, and inserts tabs
 * whose text is optional.
 */
#include "editor/controls/wsUITabControl.h"

#include "platform/win32/Controls.h"

namespace
{
constexpr int kSize = 256;
} // namespace

bool wsUITabControl::create(const wsWindow* parent, std::uint32_t style)
{
    return createOfClass(parent, 0, style, enArea2d(0, 0, kSize, kSize), "wsUITabControl",
                         win32::controlClass::tabControl);
}

bool wsUITabControl::insertTab(const char* text, int index, std::uint32_t mask)
{
    // A set mask bit with a null text still gives an empty label.
    const bool hasText = (mask & kTextMask) != 0 && text != nullptr;
    return win32::tabInsert(handle(), index, hasText ? text : "") != -1;
}
