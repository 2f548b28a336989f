/*
 * Presents one SDL joystick or game controller as a polled input device with force feedback.
 * open() gathers the SDL objects and the haptic port into a shared handle. acquire() must succeed
 * before poll() and getState() answer, and both check through lost() that the device is still
 * attached and, in foreground mode, that the game has focus. createEffect() makes an effect the
 * device plays itself, or else plain rumble. Effects share the handle, so it outlives the
 * controller while one remains; rumble effects also share the record from which poll() renews the
 * vibration.
 */
#include "platform/sdl/SdlController.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace sdl {

namespace {

// Device types of the enumeration record: non-zero is a joystick of some kind.
constexpr std::uint32_t kTypeJoystick = 0x14;
constexpr std::uint32_t kTypeGamepad = 0x15;
constexpr std::uint32_t kTypeDriving = 0x16;

constexpr std::int32_t kAxisOffset = 32768;  // SDL's -32768 .. 32767 onto 0 .. 65535
// SDL reports a pad's trigger as 0 to 32767, so this is about half pulled.
constexpr Sint16 kTriggerHalfWay = 16384;
constexpr std::uint8_t kDown = 0x80;
constexpr std::uint32_t kPovCentred = 0xFFFFFFFFu;
constexpr std::uint32_t kPovStep = 4500;  // hundredths of a degree, clockwise from up

constexpr int kPadButtons = 16;
// Indexed by the button number the game sees. Slots 4 and 5 are INVALID because read() fills them
// from the trigger axes; kFirstTriggerButton must stay the index of the first of them.
constexpr SDL_GameControllerButton kPadLayout[kPadButtons] = {
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_INVALID,    SDL_CONTROLLER_BUTTON_INVALID,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
};
constexpr SDL_GameControllerAxis kPadTriggers[2] = {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
constexpr int kFirstTriggerButton = 4;
// The standard record's X, Y, Z, Rx, Ry, Rz of a pad; the sliders stay at rest.
constexpr SDL_GameControllerAxis kPadAxes[] = {SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,
                                               SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_RIGHTX,
                                               SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
constexpr int kPadAxisCount = static_cast<int>(std::size(kPadAxes));

// Widened before the addition, as 32767 + 32768 = 65535 doesn't fit a Sint16. A centred stick
// gives 32768, and so does a released pad trigger, which uses only the upper half.
std::int32_t scaledAxis(Sint16 value)
{
    return static_cast<std::int32_t>(value) + kAxisOffset;
}

// A hat's bits as a POV: hundredths of a degree clockwise from up, or centred.
std::uint32_t povOf(Uint8 hat)
{
    // A diagonal is two direction bits together: up (1) with right (2) is SDL_HAT_RIGHTUP (3) and
    // gives 4500. Opposed bits, such as up with down, match no case and count as centred.
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return kPovStep;
    case SDL_HAT_RIGHT: return 2 * kPovStep;
    case SDL_HAT_RIGHTDOWN: return 3 * kPovStep;
    case SDL_HAT_DOWN: return 4 * kPovStep;
    case SDL_HAT_LEFTDOWN: return 5 * kPovStep;
    case SDL_HAT_LEFT: return 6 * kPovStep;
    case SDL_HAT_LEFTUP: return 7 * kPovStep;
    default: return kPovCentred;
    }
}

// Cuts a long name to fit. strncpy adds no terminator when it reaches its limit, so the last byte
// is left out of the copy and keeps its zero from fill(). A null name gives an empty string.
void copyName(std::array<char, kDiNameLength>& to, const char* name)
{
    to.fill(0);
    if (name)
        std::strncpy(to.data(), name, to.size() - 1);
}

// SDL's counting calls return a negative number on error, which becomes 0 here; the upper limit
// keeps the loops in read() inside the state's arrays.
int count(int reported, int most)
{
    return std::clamp(reported, 0, most);
}

}  // namespace

// The SDL objects of one device; effects keep them open past the device.
struct SdlController::Handle {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* pad = nullptr;  // only for a device SDL knows as one
    std::unique_ptr<HapticPort> haptic;

    // The haptic port goes first, while the joystick it was opened on is still open. Closing a pad
    // also releases the joystick it opened, so only one of the two close calls may be made.
    ~Handle()
    {
        haptic.reset();
        if (pad)
            SDL_GameControllerClose(pad);
        else if (joystick)
            SDL_JoystickClose(joystick);
    }
    bool attached() const { return joystick && SDL_JoystickGetAttached(joystick); }
};

// The vibration of a device that can only rumble.
struct SdlController::Rumble {
    // Written by the rumble effects and read by poll(), which asks for the vibration again while
    // this is set.
    bool playing = false;
    std::uint16_t strength = 0;
};

namespace {

// An effect the device plays itself.
class PortEffect final : public diEffect {
public:
    PortEffect(std::shared_ptr<SdlController::Handle> handle, diEffectType type, const diEffectParams& params, int id)
        : handle_(std::move(handle)), type_(type), params_(params), id_(id)
    {
    }
    ~PortEffect() override { handle_->haptic->remove(id_); }

    diResult setParameters(const diEffectParams& params, std::uint32_t parts) override
    {
        // The port takes a whole effect at each change, so the type-specific fields are merged
        // into the kept parameters and the full set is sent.
        if (parts & diEffectPart::TypeSpecific)
            takeTypeSpecific(params);
        return handle_->haptic->change(id_, hapticEffectOf(type_, params_)) ? diError::Ok : diError::Generic;
    }
    diResult start(std::uint32_t) override
    {
        if (!handle_->attached())
            return diError::InputLost;
        return handle_->haptic->run(id_) ? diError::Ok : diError::Generic;
    }
    diResult stop() override { return handle_->haptic->halt(id_) ? diError::Ok : diError::Generic; }

private:
    // Fields not listed here keep the values given at creation.
    void takeTypeSpecific(const diEffectParams& from)
    {
        params_.magnitude = from.magnitude;
        params_.offset = from.offset;
        params_.phase = from.phase;
        params_.period = from.period;
        params_.positiveCoefficient = from.positiveCoefficient;
        params_.negativeCoefficient = from.negativeCoefficient;
        params_.positiveSaturation = from.positiveSaturation;
        params_.negativeSaturation = from.negativeSaturation;
        params_.deadBand = from.deadBand;
        params_.force = from.force;
    }

    std::shared_ptr<SdlController::Handle> handle_;
    diEffectType type_;
    diEffectParams params_;
    int id_;
};

// The vibration as the motors' rumble, for a device that has nothing else.
class RumbleEffect final : public diEffect {
public:
    RumbleEffect(std::shared_ptr<SdlController::Handle> handle, std::shared_ptr<SdlController::Rumble> rumble,
                 const diEffectParams& params)
        : handle_(std::move(handle)), rumble_(std::move(rumble))
    {
        rumble_->strength = rumbleStrengthOf(params);
    }
    // Clearing the flag matters as much as stopping the motors: the record outlives this effect,
    // and poll() would start them again.
    ~RumbleEffect() override
    {
        if (rumble_->playing)
            handle_->haptic->rumble(0);
        rumble_->playing = false;
    }

    diResult setParameters(const diEffectParams& params, std::uint32_t parts) override
    {
        if (!(parts & diEffectPart::TypeSpecific))
            return diError::Ok;
        rumble_->strength = rumbleStrengthOf(params);
        if (!rumble_->playing)
            return diError::Ok;
        return handle_->haptic->rumble(rumble_->strength) ? diError::Ok : diError::Generic;
    }
    diResult start(std::uint32_t) override
    {
        // Set whatever the port answers, so after a refused start the next poll() tries again.
        rumble_->playing = true;
        return handle_->haptic->rumble(rumble_->strength) ? diError::Ok : diError::Generic;
    }
    diResult stop() override
    {
        rumble_->playing = false;
        return handle_->haptic->rumble(0) ? diError::Ok : diError::Generic;
    }

private:
    std::shared_ptr<SdlController::Handle> handle_;
    std::shared_ptr<SdlController::Rumble> rumble_;
};

}  // namespace

// Works from SDL's device index without opening the device. The index can shift as devices come
// and go, so the instance id, which stays with a connected device, is what identifies it.
diDeviceInstance SdlController::describe(int deviceIndex)
{
    diDeviceInstance instance;
    instance.instanceId = static_cast<std::uint32_t>(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    const bool pad = SDL_IsGameController(deviceIndex);
    if (pad)
        instance.deviceType = kTypeGamepad;
    else if (SDL_JoystickGetDeviceType(deviceIndex) == SDL_JOYSTICK_TYPE_WHEEL)
        instance.deviceType = kTypeDriving;
    else
        instance.deviceType = kTypeJoystick;
    copyName(instance.instanceName, SDL_JoystickNameForIndex(deviceIndex));
    copyName(instance.productName, pad ? SDL_GameControllerNameForIndex(deviceIndex)
                                       : SDL_JoystickNameForIndex(deviceIndex));
    return instance;
}

// Returns null when SDL can't open the device; the handle's destructor then closes whatever was
// opened. A missing haptic port is no failure: the controller just has no force feedback.
std::unique_ptr<SdlController> SdlController::open(int deviceIndex, std::shared_ptr<SdlInputState> input)
{
    auto handle = std::make_shared<Handle>();
    if (SDL_IsGameController(deviceIndex)) {
        handle->pad = SDL_GameControllerOpen(deviceIndex);
        handle->joystick = handle->pad ? SDL_GameControllerGetJoystick(handle->pad) : nullptr;
    } else {
        handle->joystick = SDL_JoystickOpen(deviceIndex);
    }
    if (!handle->joystick)
        return nullptr;
    if (input->openHaptic)
        handle->haptic = input->openHaptic(handle->joystick);
    return std::unique_ptr<SdlController>(new SdlController(std::move(handle), std::move(input)));
}

SdlController::SdlController(std::shared_ptr<Handle> handle, std::shared_ptr<SdlInputState> input)
    : handle_(std::move(handle)), input_(std::move(input)), rumble_(std::make_shared<Rumble>())
{
}

SdlController::~SdlController() = default;

diResult SdlController::getCapabilities(diDeviceCaps& caps)
{
    caps = diDeviceCaps{};
    SDL_Joystick* joystick = handle_->joystick;
    if (handle_->pad) {
        caps.deviceType = kTypeGamepad;
        // A pad reports the fixed layout that read() fills in, 6 axes, 16 buttons and 1 POV,
        // whichever controls it really has.
        caps.axes = kPadAxisCount;
        caps.buttons = kPadButtons;
        caps.povs = 1;
    } else {
        caps.deviceType = SDL_JoystickGetType(joystick) == SDL_JOYSTICK_TYPE_WHEEL ? kTypeDriving : kTypeJoystick;
        caps.axes = static_cast<std::uint32_t>(count(SDL_JoystickNumAxes(joystick), diJoystickState::kAxes));
        caps.buttons = static_cast<std::uint32_t>(count(SDL_JoystickNumButtons(joystick), diJoystickState::kButtons));
        caps.povs = static_cast<std::uint32_t>(count(SDL_JoystickNumHats(joystick), diJoystickState::kPovs));
    }
    const HapticPort* haptic = handle_->haptic.get();
    caps.forceFeedback = haptic && (haptic->canRumble() || haptic->supports(diEffectType::sine) ||
                                    haptic->supports(diEffectType::friction) ||
                                    haptic->supports(diEffectType::constantForce) ||
                                    haptic->supports(diEffectType::spring));
    return diError::Ok;
}

// The flags are only stored; acquire() and lost() test the foreground bit when called. The window
// isn't used, since focus comes from the shared input state.
diResult SdlController::setCooperativeLevel(win32::WindowHandle, std::uint32_t flags)
{
    cooperation_ = flags;
    return diError::Ok;
}

diResult SdlController::setDataFormat(diDataFormat format)
{
    return format == diDataFormat::joystick ? diError::Ok : diError::InvalidParam;
}

diResult SdlController::acquire()
{
    if (!handle_->attached())
        return diError::Unplugged;
    if ((cooperation_ & diCooperation::Foreground) && !input_->focused) {
        acquired_ = false;
        return diError::OtherAppHasPriority;
    }
    // Acquiring a device already held changes nothing and is told apart by False in place of Ok.
    if (acquired_)
        return diError::False;
    acquired_ = true;
    return diError::Ok;
}

diResult SdlController::unacquire()
{
    acquired_ = false;
    return diError::Ok;
}

// Besides checking, this drops the acquisition: the first call after a loss gives InputLost and
// later ones NotAcquired, until acquire() succeeds again.
diResult SdlController::lost()
{
    if (!acquired_)
        return diError::NotAcquired;
    const bool background = (cooperation_ & diCooperation::Foreground) && !input_->focused;
    if (handle_->attached() && !background)
        return diError::Ok;
    acquired_ = false;
    return diError::InputLost;
}

diResult SdlController::poll()
{
    if (const diResult code = lost(); diFailed(code))
        return code;
    // Refreshes the values that SDL's getters return. getState() doesn't do this itself, so
    // without a poll() or SDL's own event handling it would repeat old readings.
    SDL_JoystickUpdate();
    // SDL's rumble runs out; a vibration the game leaves on is asked again.
    if (rumble_->playing && rumble_->strength > 0)
        handle_->haptic->rumble(rumble_->strength);
    return diError::Ok;
}

diResult SdlController::getState(void* state, std::size_t size)
{
    // The copy below writes this many bytes, so the caller's buffer must be exactly one
    // diJoystickState.
    if (size != sizeof(diJoystickState))
        return diError::InvalidParam;
    if (const diResult code = lost(); diFailed(code))
        return code;
    read();
    std::memcpy(state, &state_, size);
    return diError::Ok;
}

void SdlController::read()
{
    // A fresh record leaves the entries the device lacks at their defaults.
    state_ = diJoystickState{};
    if (SDL_GameController* pad = handle_->pad) {
        for (int axis = 0; axis < kPadAxisCount; ++axis)
            state_.axes[static_cast<std::size_t>(axis)] = scaledAxis(SDL_GameControllerGetAxis(pad, kPadAxes[axis]));
        for (int button = 0; button < kPadButtons; ++button) {
            const SDL_GameControllerButton which = kPadLayout[button];
            // A slot with no SDL button is a trigger: slot 4 reads the left one and slot 5 the
            // right, down when above 16384.
            const bool down = which != SDL_CONTROLLER_BUTTON_INVALID
                                  ? SDL_GameControllerGetButton(pad, which) != 0
                                  : SDL_GameControllerGetAxis(pad, kPadTriggers[button - kFirstTriggerButton]) >
                                        kTriggerHalfWay;
            state_.buttons[static_cast<std::size_t>(button)] = down ? kDown : 0;
        }
        // The d-pad's buttons are gathered into hat bits so that povOf() serves pads and joysticks
        // alike. The same presses also show as buttons 12 to 15.
        Uint8 hat = SDL_HAT_CENTERED;
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP))
            hat |= SDL_HAT_UP;
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
            hat |= SDL_HAT_RIGHT;
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN))
            hat |= SDL_HAT_DOWN;
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT))
            hat |= SDL_HAT_LEFT;
        state_.povs[0] = povOf(hat);
        return;
    }
    SDL_Joystick* joystick = handle_->joystick;
    const int axes = count(SDL_JoystickNumAxes(joystick), diJoystickState::kAxes);
    for (int axis = 0; axis < axes; ++axis)
        state_.axes[static_cast<std::size_t>(axis)] = scaledAxis(SDL_JoystickGetAxis(joystick, axis));
    const int buttons = count(SDL_JoystickNumButtons(joystick), diJoystickState::kButtons);
    for (int button = 0; button < buttons; ++button)
        state_.buttons[static_cast<std::size_t>(button)] = SDL_JoystickGetButton(joystick, button) ? kDown : 0;
    const int hats = count(SDL_JoystickNumHats(joystick), diJoystickState::kPovs);
    for (int hat = 0; hat < hats; ++hat)
        state_.povs[static_cast<std::size_t>(hat)] = povOf(SDL_JoystickGetHat(joystick, hat));
}

// Prefers an effect the device plays itself; only a sine can fall back to rumble. effect is
// emptied first, so it holds nothing after a failure.
diResult SdlController::createEffect(diEffectType type, const diEffectParams& params, std::unique_ptr<diEffect>& effect)
{
    effect.reset();
    HapticPort* haptic = handle_->haptic.get();
    if (haptic && haptic->supports(type)) {
        const int id = haptic->upload(hapticEffectOf(type, params));
        if (id < 0)
            return diError::DeviceFull;
        effect = std::make_unique<PortEffect>(handle_, type, params, id);
        return diError::Ok;
    }
    // A RumbleEffect is made only when there is a port, and only such an effect sets playing, so
    // poll() can use the port without testing it.
    if (haptic && type == diEffectType::sine && haptic->canRumble()) {
        effect = std::make_unique<RumbleEffect>(handle_, rumble_, params);
        return diError::Ok;
    }
    return diError::Unsupported;
}

// No names are offered for a controller: the number is ignored and the caller's string is left
// empty.
diResult SdlController::getKeyName(int, std::u16string& name)
{
    name.clear();
    return diError::Unsupported;
}

}  // namespace sdl
