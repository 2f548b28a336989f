/*
 * Serves the game's input interface from state that window events fill in. keyEvent and
 * focusChanged write the shared SdlInputState; createInput hands out an input object that lists
 * controllers and creates devices, and its keyboard copies the shared keys on each successful
 * read. Controllers are found through SDL only while its joystick system is started, so start()
 * must come before they can be listed or opened, while the keyboard needs only the events.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/dinput/headless/diHeadlessMachine.h"
#include "platform/sdl/ScancodeMap.h"
#include "platform/sdl/SdlController.h"
#include "platform/sdl/SdlHapticPort.h"

#include <SDL.h>


namespace sdl {

namespace {

// A key's byte has its high bit set while the key is down, as in DirectInput.
constexpr std::uint8_t kKeyDown = 0x80;
constexpr Uint32 kControllerSystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// Holds no keys of its own: two keyboards made from one backend share pressedSinceRead, so a read
// through one also uses up the taps for the other.
class SdlKeyboard final : public diDevice {
public:
    explicit SdlKeyboard(std::shared_ptr<SdlInputState> input) : input_(std::move(input)) {}

    diResult getCapabilities(diDeviceCaps& caps) override
    {
        caps = diDeviceCaps{};
        caps.buttons = diKey::Count;
        return diError::Ok;
    }
    diResult setCooperativeLevel(win32::WindowHandle, std::uint32_t) override { return diError::Ok; }
    diResult setDataFormat(diDataFormat format) override
    {
        return format == diDataFormat::keyboard ? diError::Ok : diError::InvalidParam;
    }
    diResult acquire() override
    {
        if (!input_->focused)
            return diError::OtherAppHasPriority;
        acquired_ = true;
        return diError::Ok;
    }
    diResult unacquire() override
    {
        acquired_ = false;
        return diError::Ok;
    }
    diResult poll() override { return diError::False; }
    diResult getState(void* state, std::size_t size) override
    {
        if (size != sizeof(diKeyboardState))
            return diError::InvalidParam;
        // Focus loss is noticed here, at the read, and InputLost is reported once: with the flag
        // cleared, later reads give NotAcquired until acquire() succeeds with the focus back.
        if (acquired_ && !input_->focused) {
            acquired_ = false;
            return diError::InputLost;
        }
        if (!acquired_)
            return diError::NotAcquired;
        auto* keys = static_cast<std::uint8_t*>(state);
        // A key pressed and released between two reads has 0 in keys and 0x80 in pressedSinceRead,
        // so this read gives 0x80 and, with the marks cleared below, the next gives 0.
        for (std::size_t code = 0; code < input_->keys.size(); ++code)
            keys[code] = input_->keys[code] | input_->pressedSinceRead[code];
        input_->pressedSinceRead.fill(0);
        return diError::Ok;
    }
    diResult createEffect(diEffectType, const diEffectParams&, std::unique_ptr<diEffect>& effect) override
    {
        effect.reset();
        return diError::Unsupported;
    }
    // Our own names, the same whichever backend answers.
    diResult getKeyName(int keyCode, std::u16string& name) override
    {
        return diHeadlessKeyName(keyCode, name);
    }

private:
    std::shared_ptr<SdlInputState> input_;
    bool acquired_ = false;
};

class SdlInputObject final : public diInput {
public:
    explicit SdlInputObject(std::shared_ptr<SdlInputState> input) : input_(std::move(input)) {}

    diResult enumGameControllers(const std::function<bool(const diDeviceInstance&)>& visit) override
    {
        // Without a started joystick system the list is empty, which is not an error.
        if (!SDL_WasInit(SDL_INIT_JOYSTICK))
            return diError::Ok;
        const int devices = SDL_NumJoysticks();
        for (int index = 0; index < devices; ++index) {
            // A device gone since it was counted has no id, and must not pass for the keyboard.
            if (SDL_JoystickGetDeviceInstanceID(index) < 0)
                continue;
            if (!visit(SdlController::describe(index)))
                break;
        }
        return diError::Ok;
    }

    diResult createDevice(std::uint32_t instanceId, std::unique_ptr<diDevice>& device) override
    {
        device.reset();
        if (instanceId == kSystemKeyboard) {
            device = std::make_unique<SdlKeyboard>(input_);
            return diError::Ok;
        }
        if (!SDL_WasInit(SDL_INIT_JOYSTICK))
            return diError::DeviceNotRegistered;
        // SDL's indices shift as devices come and go, so the device is looked up afresh by its
        // instance id, which stays the same while it is connected.
        const int devices = SDL_NumJoysticks();
        for (int index = 0; index < devices; ++index) {
            if (static_cast<std::uint32_t>(SDL_JoystickGetDeviceInstanceID(index)) != instanceId)
                continue;
            device = SdlController::open(index, input_);
            return device ? diError::Ok : diError::DeviceNotRegistered;
        }
        return diError::DeviceNotRegistered;
    }

private:
    std::shared_ptr<SdlInputState> input_;
};

}  // namespace

SdlInput::SdlInput() : state_(std::make_shared<SdlInputState>())
{
    // Kept in the shared state, where setHapticOpener() can replace it for controllers opened
    // later.
    state_->openHaptic = [](SDL_Joystick* joystick) { return std::make_unique<SdlHapticPort>(joystick); };
}

SdlInput::~SdlInput()
{
    // The backend is withdrawn first, so no new input object is asked of it while SDL's systems
    // shut down.
    uninstall();
    stop();
}

bool SdlInput::start()
{
    if (started_)
        return true;
    // The game reads pads only while it is in front, by its own rule. SDL would
    // also drop pad changes while its window lacks the keyboard focus, so a stick
    // moved before the window got the focus was never seen until it moved again.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(kControllerSystems) != 0) {
        whyNot_ = SDL_GetError();
        return false;
    }
    // Force feedback is a bonus: pads without it, or hosts without haptics, still drive.
    hapticStarted_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    started_ = true;
    whyNot_.clear();
    return true;
}

void SdlInput::stop()
{
    if (!started_)
        return;
    // SDL counts starts and stops per subsystem, so only what start() really got is given back.
    if (hapticStarted_)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    hapticStarted_ = false;
    SDL_QuitSubSystem(kControllerSystems);
    started_ = false;
}

void SdlInput::install()
{
    diSetBackend(this);
    installed_ = true;
}

void SdlInput::uninstall()
{
    // A backend that was never installed must not unseat another one when it is destroyed.
    if (!installed_)
        return;
    diSetBackend(nullptr);
    installed_ = false;
}

void SdlInput::keyEvent(int scancode, bool down)
{
    const int code = ScancodeMap::keyCode(scancode);
    // Code 0 means the scancode has no key here. Presses without the focus are dropped too, or
    // they would refill the arrays focusChanged() has just emptied.
    if (code == 0 || !state_->focused)
        return;
    state_->keys[static_cast<std::size_t>(code)] = down ? kKeyDown : 0;
    // A release leaves this mark alone; only a read or a loss of focus clears it.
    if (down)
        state_->pressedSinceRead[static_cast<std::size_t>(code)] = kKeyDown;
}

void SdlInput::focusChanged(bool focused)
{
    state_->focused = focused;
    if (!focused) {
        // The release of a key held now may go to another window, which would leave the key stuck
        // down here.
        state_->keys.fill(0);
        state_->pressedSinceRead.fill(0);
    }
}

diResult SdlInput::createInput(std::unique_ptr<diInput>& input)
{
    // The input object shares ownership of the state, so it and its keyboards may outlive this
    // backend.
    input = std::make_unique<SdlInputObject>(state_);
    return diError::Ok;
}

}  // namespace sdl
