#pragma once
// One input device: the system keyboard or a game controller, read in the
// polled mode. Destroying it releases it.
#include "platform/dinput/diEffect.h"
#include "platform/dinput/diTypes.h"

#include "platform/win32/Types.h"

#include <memory>
#include <string>

class diDevice
{
public:
    virtual ~diDevice() = default;

    virtual diResult getCapabilities(diDeviceCaps& caps) = 0;
    virtual diResult setCooperativeLevel(win32::WindowHandle window, std::uint32_t flags) = 0;
    virtual diResult setDataFormat(diDataFormat format) = 0;
    virtual diResult acquire() = 0;
    virtual diResult unacquire() = 0;
    virtual diResult poll() = 0;
    // The keyboard fills a diKeyboardState, a game controller a diJoystickState;
    // a size that does not fit the format fails.
    virtual diResult getState(void* state, std::size_t size) = 0;
    virtual diResult createEffect(diEffectType type, const diEffectParams& params,
                                  std::unique_ptr<diEffect>& effect) = 0;
    // The name of a key, in wide characters; keyboard only.
    virtual diResult getKeyName(int keyCode, std::u16string& name) = 0;
};
