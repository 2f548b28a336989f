#pragma once

#include "media/input/wsInputAction.h"
#include "media/input/wsInputActionMap.h"

// Keyboard 1 or 2: one key code per car action, read from
// "Controller/Car/Keyboard%d/<action>[/DirectInput]" when made. A binding
// the broker lacks gets the default key there, saved in the "keys" file.
class wsInputKeyboardMap : public wsInputActionMap
{
public:
    // 0 for keyboard 1, 1 for keyboard 2.
    explicit wsInputKeyboardMap(int keyboard);

    void readSample(wsInputCarSample& sample) override;

    int keyCode(wsInputAction action) const { return m_keys[static_cast<std::size_t>(action)]; }
    static constexpr int kLayouts = 2;

    // The default key of an action on keyboard 0 or 1 (no key is the
    // default of both); -1 for none.
    static int defaultKey(int keyboard, wsInputAction action);

private:
    bool held(wsInputAction action) const;

    int m_keyboard;
    std::array<int, kInputActionCount> m_keys{}; // a negative code is no key
};
