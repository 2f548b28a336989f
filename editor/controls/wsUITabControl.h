// A tab control, made at 0, 0, 256 by 256; tabs carry text only.
#pragma once

#include "framework/shell/wsWindow.h"

class wsUITabControl : public wsWindow
{
public:
    static constexpr std::uint32_t kTextMask = 0x0001; // the tab's text is given

    bool create(const wsWindow* parent, std::uint32_t style);
    bool insertTab(const char* text, int index, std::uint32_t mask);
};
