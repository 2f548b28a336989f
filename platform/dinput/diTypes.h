#pragma once
// The words our input stand-in is spoken in: result codes, key codes, the
// standard joystick record, device descriptions and force-feedback effect
// parameters. Key codes follow the PC scan-code numbering, the numbering
// saved key bindings were written in, so they keep their meaning.
#include <array>
#include <cstddef>
#include <cstdint>

using diResult = std::int32_t;

namespace diError
{
constexpr diResult Ok = 0;
constexpr diResult False = 1; // success, nothing to do
constexpr diResult OtherAppHasPriority = static_cast<diResult>(0x80070005u);
constexpr diResult NotAcquired = static_cast<diResult>(0x8007000Cu);
constexpr diResult NotInitialized = static_cast<diResult>(0x80070015u);
constexpr diResult InputLost = static_cast<diResult>(0x8007001Eu);
constexpr diResult InvalidParam = static_cast<diResult>(0x80070057u);
constexpr diResult Unplugged = static_cast<diResult>(0x80040209u);
constexpr diResult NotExclusiveAcquired = static_cast<diResult>(0x80040205u);
constexpr diResult IncompleteEffect = static_cast<diResult>(0x80040206u);
constexpr diResult DeviceFull = static_cast<diResult>(0x80040201u);
constexpr diResult Unsupported = static_cast<diResult>(0x80004001u);
constexpr diResult DeviceNotRegistered = static_cast<diResult>(0x80040154u);
constexpr diResult NotFound = static_cast<diResult>(0x80070002u);
constexpr diResult Generic = static_cast<diResult>(0x80004005u);
} // namespace diError

constexpr bool diFailed(diResult result)
{
    return result < 0;
}

// Key codes: indices into the 256-byte keyboard state.
namespace diKey
{
constexpr int Escape = 1;
constexpr int Digit1 = 2; // "1" to "9" are 2 to 10
constexpr int Digit0 = 11;
constexpr int Backspace = 14;
constexpr int Tab = 15;
constexpr int Q = 16; // Q W E R T Y U I O P run 16 to 25
constexpr int U = 22;
constexpr int I = 23;
constexpr int O = 24;
constexpr int Return = 28;
constexpr int LeftCtrl = 29;
constexpr int A = 30; // A S D F G H J K L run 30 to 38
constexpr int H = 35;
constexpr int J = 36;
constexpr int K = 37;
constexpr int L = 38;
constexpr int LeftShift = 42;
constexpr int Z = 44; // Z X C V B N M run 44 to 50
constexpr int B = 48;
constexpr int N = 49;
constexpr int M = 50;
constexpr int RightShift = 54;
constexpr int KeypadMultiply = 55;
constexpr int Space = 57;
constexpr int F1 = 59; // F1 to F10 are 0x3A + n
constexpr int F2 = 60;
constexpr int NumLock = 69;
constexpr int ScrollLock = 70;
constexpr int Keypad7 = 71;
constexpr int Keypad8 = 72;
constexpr int Keypad9 = 73;
constexpr int KeypadMinus = 74;
constexpr int Keypad4 = 75;
constexpr int Keypad5 = 76;
constexpr int Keypad6 = 77;
constexpr int KeypadPlus = 78;
constexpr int Keypad1 = 79;
constexpr int Keypad2 = 80;
constexpr int Keypad3 = 81;
constexpr int Keypad0 = 82;
constexpr int KeypadPeriod = 83;
constexpr int F11 = 87;
constexpr int F12 = 88;
constexpr int KeypadEnter = 156;
constexpr int RightCtrl = 157;
constexpr int KeypadDivide = 181;
constexpr int Pause = 197;
constexpr int Home = 199;
constexpr int Up = 200;
constexpr int PageUp = 201;
constexpr int Left = 203;
constexpr int Right = 205;
constexpr int End = 207;
constexpr int Down = 208;
constexpr int PageDown = 209;
constexpr int Insert = 210;
constexpr int Delete = 211;
constexpr int Count = 256;

constexpr int functionKey(int n)
{
    return 0x3A + n;
}
} // namespace diKey

// The standard joystick record: eight axes (X, Y, Z, Rx, Ry, Rz, slider 0,
// slider 1) over 0 to 65535, four POV values, 32 button bytes.
struct diJoystickState
{
    static constexpr int kAxes = 8;
    static constexpr int kPovs = 4;
    static constexpr int kButtons = 32;
    static constexpr std::int32_t kCentre = 32768;

    std::array<std::int32_t, kAxes> axes{kCentre, kCentre, kCentre, kCentre, kCentre, kCentre, kCentre, kCentre};
    std::array<std::uint32_t, kPovs> povs{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::array<std::uint8_t, kButtons> buttons{};
};
static_assert(sizeof(diJoystickState) == 80);
static_assert(offsetof(diJoystickState, povs) == 32);
static_assert(offsetof(diJoystickState, buttons) == 48);

using diKeyboardState = std::array<std::uint8_t, diKey::Count>;

constexpr std::size_t kDiNameLength = 260;

// A device as the enumeration reports it.
struct diDeviceInstance
{
    std::uint32_t instanceId = 0; // names the device for createDevice
    std::uint32_t deviceType = 0; // 0 none; non-zero a joystick
    std::array<char, kDiNameLength> instanceName{};
    std::array<char, kDiNameLength> productName{};
};

struct diDeviceCaps
{
    std::uint32_t deviceType = 0;
    std::uint32_t axes = 0;
    std::uint32_t buttons = 0;
    std::uint32_t povs = 0;
    bool forceFeedback = false;
};

// Cooperative-level bits.
namespace diCooperation
{
constexpr std::uint32_t Exclusive = 0x1;
constexpr std::uint32_t NonExclusive = 0x2;
constexpr std::uint32_t Foreground = 0x4;
constexpr std::uint32_t Background = 0x8;
} // namespace diCooperation

enum class diDataFormat
{
    keyboard,
    joystick
};

enum class diEffectType
{
    sine,
    friction,
    constantForce,
    spring
};

// What one effect plays. Only the part of its type is meaningful; the
// common part is sent at creation.
struct diEffectParams
{
    // common
    std::uint32_t flags = 0;    // diEffectFlag bits
    std::uint32_t duration = 0; // microseconds; kInfinite for ever
    std::uint32_t gain = 0;     // 0 to 10000
    std::int32_t direction = 0;
    std::uint32_t triggerButton = 0;
    std::uint32_t startDelay = 0;
    bool envelope = false;
    // periodic
    std::uint32_t magnitude = 0;
    std::int32_t offset = 0;
    std::uint32_t phase = 0;
    std::uint32_t period = 0; // microseconds
    // condition
    std::int32_t positiveCoefficient = 0;
    std::int32_t negativeCoefficient = 0;
    std::uint32_t positiveSaturation = 0;
    std::uint32_t negativeSaturation = 0;
    std::int32_t deadBand = 0;
    // constant force
    std::int32_t force = 0;

    friend bool operator==(const diEffectParams&, const diEffectParams&) = default;
};

namespace diEffectFlag
{
constexpr std::uint32_t Cartesian = 0x10;
constexpr std::uint32_t ObjectOffsets = 0x2;
constexpr std::uint32_t Infinite = 0xFFFFFFFFu;
constexpr std::uint32_t NoTrigger = 0xFFFFFFFFu;
} // namespace diEffectFlag

// What a parameter change sends.
namespace diEffectPart
{
constexpr std::uint32_t TypeSpecific = 0x200;
} // namespace diEffectPart
