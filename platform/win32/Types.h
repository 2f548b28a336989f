// The words our Windows stand-in is spoken in: window handles, messages, style
// bits and the small geometry records windows are described with. Numbers follow
// the ones the game's code and data were written against (styles are stored in
// placements, user message ids are sent by the editor), so they keep their meaning.
#pragma once

#include <cstdint>

namespace win32 {

// A window is named by a value that is never reused, so a handle kept after its
// window died is detected instead of followed. Zero names no window.
enum class WindowHandle : std::uint32_t { None = 0 };

using MessageId = std::uint32_t;
using WParam = std::uintptr_t;  // pointer-sized, as message parameters carry pointers
using LParam = std::intptr_t;
using Result = std::intptr_t;
using WindowProc = Result (*)(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive: width = right - left.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Message {
    WindowHandle window = WindowHandle::None;  // None: a message for the thread itself
    MessageId id = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

namespace message {
inline constexpr MessageId create = 0x0001;         // lParam: const CreateInfo*
inline constexpr MessageId destroy = 0x0002;
inline constexpr MessageId size = 0x0005;           // lParam: client width | client height << 16
inline constexpr MessageId paint = 0x000F;
inline constexpr MessageId setFocus = 0x0007;       // the window took the keyboard focus
inline constexpr MessageId killFocus = 0x0008;      // the window lost it
inline constexpr MessageId close = 0x0010;
inline constexpr MessageId quit = 0x0012;           // wParam: exit code
inline constexpr MessageId activateApp = 0x001C;    // wParam: whether the program becomes active
inline constexpr MessageId setCursor = 0x0020;
inline constexpr MessageId getMinMaxInfo = 0x0024;  // lParam: MinMaxInfo*
inline constexpr MessageId hitTest = 0x0084;        // answer: one of hitTest::
inline constexpr MessageId notify = 0x004E;         // wParam: control id; lParam: const NotifyHeader*
inline constexpr MessageId keyDown = 0x0100;        // wParam: key code; lParam: keyState::
inline constexpr MessageId keyUp = 0x0101;          // wParam: key code; lParam: keyState::
inline constexpr MessageId character = 0x0102;      // wParam: character code (the game's 8-bit text)
inline constexpr MessageId initDialog = 0x0110;     // lParam: the creator's parameter
inline constexpr MessageId command = 0x0111;        // low 16 bits of wParam: command id; high 16: a control's notification; lParam: the control
inline constexpr MessageId systemCommand = 0x0112;  // wParam: one of systemCommand::
inline constexpr MessageId hScroll = 0x0114;        // low 16 bits of wParam: one of scroll::; high 16: position
inline constexpr MessageId vScroll = 0x0115;        // the same for the vertical bar
inline constexpr MessageId mouseMove = 0x0200;      // lParam: client x | client y << 16, signed; wParam: mouseKey::
inline constexpr MessageId leftButtonDown = 0x0201;  // the same parameters as mouseMove
inline constexpr MessageId leftButtonUp = 0x0202;
inline constexpr MessageId leftButtonDoubleClick = 0x0203;
inline constexpr MessageId rightButtonDown = 0x0204;
inline constexpr MessageId rightButtonUp = 0x0205;
inline constexpr MessageId middleButtonDown = 0x0207;
inline constexpr MessageId middleButtonUp = 0x0208;
inline constexpr MessageId powerBroadcast = 0x0218; // wParam: one of power::
inline constexpr MessageId enterSizeMove = 0x0231;
inline constexpr MessageId exitSizeMove = 0x0232;
inline constexpr MessageId user = 0x0400;           // first id free for the program's own use
}  // namespace message

namespace systemCommand {
inline constexpr WParam mask = 0xFFF0;  // the low four bits are the system's own
inline constexpr WParam size = 0xF000;
inline constexpr WParam move = 0xF010;
inline constexpr WParam maximize = 0xF030;
inline constexpr WParam close = 0xF060;  // the system menu's Close, or the caption's close box
inline constexpr WParam keyMenu = 0xF100;
inline constexpr WParam monitorPower = 0xF170;
}  // namespace systemCommand

// What a scroll-bar message asks for.
namespace scroll {
inline constexpr WParam lineUp = 0;  // also line left
inline constexpr WParam lineDown = 1;  // also line right
inline constexpr WParam pageUp = 2;
inline constexpr WParam pageDown = 3;
inline constexpr WParam thumbPosition = 4;  // the thumb was let go at the position
inline constexpr WParam thumbTrack = 5;  // the thumb is being dragged through the position
}  // namespace scroll

// Key codes. Letters are their capitals ('A' to 'Z') and digits themselves
// ('0' to '9'); the rest are named here.
namespace key {
inline constexpr WParam backspace = 0x08;
inline constexpr WParam tab = 0x09;
inline constexpr WParam enter = 0x0D;
inline constexpr WParam shift = 0x10;
inline constexpr WParam control = 0x11;
inline constexpr WParam alt = 0x12;
inline constexpr WParam pause = 0x13;
inline constexpr WParam capsLock = 0x14;
inline constexpr WParam escape = 0x1B;
inline constexpr WParam space = 0x20;
inline constexpr WParam pageUp = 0x21;
inline constexpr WParam pageDown = 0x22;
inline constexpr WParam end = 0x23;
inline constexpr WParam home = 0x24;
inline constexpr WParam left = 0x25;
inline constexpr WParam up = 0x26;
inline constexpr WParam right = 0x27;
inline constexpr WParam down = 0x28;
inline constexpr WParam insert = 0x2D;
inline constexpr WParam del = 0x2E;
inline constexpr WParam numpad0 = 0x60;  // to numpad9 = 0x69
inline constexpr WParam multiply = 0x6A;
inline constexpr WParam add = 0x6B;
inline constexpr WParam subtract = 0x6D;
inline constexpr WParam decimal = 0x6E;
inline constexpr WParam divide = 0x6F;
inline constexpr WParam f1 = 0x70;  // to f12 = 0x7B
inline constexpr WParam numLock = 0x90;
inline constexpr WParam scrollLock = 0x91;
inline constexpr WParam semicolon = 0xBA;  // the keys of a US keyboard's punctuation
inline constexpr WParam equals = 0xBB;
inline constexpr WParam comma = 0xBC;
inline constexpr WParam minus = 0xBD;
inline constexpr WParam period = 0xBE;
inline constexpr WParam slash = 0xBF;
inline constexpr WParam backquote = 0xC0;
inline constexpr WParam leftBracket = 0xDB;
inline constexpr WParam backslash = 0xDC;
inline constexpr WParam rightBracket = 0xDD;
inline constexpr WParam quote = 0xDE;
}  // namespace key

// lParam of the key messages: a repeat count of 1, and two state bits.
namespace keyState {
inline constexpr LParam once = 1;
inline constexpr LParam wasDown = LParam{1} << 30;  // a repeat, or the release
inline constexpr LParam released = LParam{1} << 31;
}  // namespace keyState

// wParam of the mouse messages: the buttons and keys held.
namespace mouseKey {
inline constexpr WParam left = 0x0001;
inline constexpr WParam right = 0x0002;
inline constexpr WParam shift = 0x0004;
inline constexpr WParam control = 0x0008;
inline constexpr WParam middle = 0x0010;
}  // namespace mouseKey

// A command message's first parameter: the command id in its low 16 bits.
inline constexpr WParam packCommand(unsigned id)
{
    return static_cast<WParam>(id & 0xFFFFu);
}

// A control's command: its id and what it tells.
inline constexpr WParam packCommand(unsigned id, unsigned code)
{
    return static_cast<WParam>((id & 0xFFFFu) | ((code & 0xFFFFu) << 16));
}

// What a notify message's lParam points at.
struct NotifyHeader {
    WindowHandle from = WindowHandle::None;
    std::uint32_t id = 0;  // the control's id
    int code = 0;  // one of notifyCode:: (Controls.h)
};

// A scroll message's first parameter: the request and the thumb position.
inline constexpr WParam packScroll(WParam request, int position)
{
    return (request & 0xFFFFu) | ((static_cast<WParam>(static_cast<std::uint32_t>(position)) & 0xFFFFu) << 16);
}

// Handles of the drawing state between beginPaint and endPaint, and of menus.
enum class DeviceContext : std::uint32_t { None = 0 };
enum class MenuHandle : std::uint32_t { None = 0 };
// wParam of the size message.
namespace sizeKind {
inline constexpr WParam restored = 0;
inline constexpr WParam minimized = 1;
inline constexpr WParam maximized = 2;
inline constexpr WParam maxHide = 4;  // another window was maximised
}  // namespace sizeKind

namespace hitTest {
inline constexpr Result client = 1;
}  // namespace hitTest

// wParam of the power message.
namespace power {
inline constexpr WParam querySuspend = 0;
inline constexpr WParam resumeSuspend = 7;
}  // namespace power

namespace style {
inline constexpr std::uint32_t overlapped = 0x00000000;
inline constexpr std::uint32_t popup = 0x80000000;
inline constexpr std::uint32_t child = 0x40000000;  // placed in its parent's client area
inline constexpr std::uint32_t visible = 0x10000000;
inline constexpr std::uint32_t disabled = 0x08000000;  // takes no input, drawn grey
inline constexpr std::uint32_t clipSiblings = 0x04000000;
inline constexpr std::uint32_t clipChildren = 0x02000000;
inline constexpr std::uint32_t border = 0x00800000;
inline constexpr std::uint32_t dialogFrame = 0x00400000;
inline constexpr std::uint32_t caption = border | dialogFrame;
inline constexpr std::uint32_t vScroll = 0x00200000;
inline constexpr std::uint32_t hScroll = 0x00100000;
inline constexpr std::uint32_t systemMenu = 0x00080000;
inline constexpr std::uint32_t thickFrame = 0x00040000;
inline constexpr std::uint32_t minimizeBox = 0x00020000;
inline constexpr std::uint32_t maximizeBox = 0x00010000;
inline constexpr std::uint32_t overlappedWindow =
    overlapped | caption | systemMenu | thickFrame | minimizeBox | maximizeBox;
}  // namespace style

namespace classStyle {
inline constexpr std::uint32_t vRedraw = 0x0001;  // repaint the whole window when its height changes
inline constexpr std::uint32_t hRedraw = 0x0002;  // ... when its width changes
}  // namespace classStyle

// What the creation message carries in its lParam.
struct CreateInfo {
    void* createData = nullptr;  // the creator's own record
    WindowHandle parent = WindowHandle::None;
    std::uint32_t style = 0;
    Rect outer;  // as given: relative to the parent's client area for child windows
};

// What the getMinMaxInfo message asks the window to fill in.
struct MinMaxInfo {
    Point reserved;
    Point maxSize;
    Point maxPosition;
    Point minTrackSize;
    Point maxTrackSize;
};

inline constexpr LParam packSize(int width, int height)
{
    return static_cast<LParam>((static_cast<std::uint32_t>(width) & 0xFFFFu) |
                               ((static_cast<std::uint32_t>(height) & 0xFFFFu) << 16));
}

// A mouse message's lParam: client x and y, each kept as a signed 16-bit value.
inline constexpr LParam packPoint(int x, int y)
{
    return packSize(x, y);
}

}  // namespace win32
