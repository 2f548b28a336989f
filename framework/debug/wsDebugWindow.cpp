/*
 * Keeps the log as one growing, zero-terminated buffer and paints the part of it that fits the
 * window. Writing appends, moves the top line so that the end stays in view, and paints at once;
 * that paint counts the lines shown, which the next write and the page steps rely on. Messages for
 * keys and scroll bars end in scrollTo or setHorizontalOffset, which clamp the position, move the
 * bar and mark the window for painting. The top line is held both as a line number and as a byte
 * offset into the buffer, and the two must change together.
 */
#include "framework/debug/wsDebugWindow.h"

#include "core/text/enLog.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

namespace
{

constexpr int kClientWidth = 480;
constexpr int kClientHeight = 520;
constexpr int kLeft = 160;
constexpr int kTop = 40;
constexpr int kScrollRange = 10000;        // positions of a scroll bar
constexpr int kHorizontalLine = 10;        // pixels per line left or right
constexpr int kHorizontalPage = 100;       // pixels per page left or right
constexpr int kThumbToOffset = 10;         // scroll positions per pixel of offset
// Turns an offset into the share of the bar's range: 110 pixels become 0.11.
constexpr float kOffsetToFraction = 0.001f;

win32::WParam lowWord(win32::WParam wParam)
{
    // A scroll message carries its request in the low 16 bits and, for the thumb, the position in
    // the high 16.
    return wParam & 0xFFFFu;
}

int highWord(win32::WParam wParam)
{
    return static_cast<int>((wParam >> 16) & 0xFFFFu);
}

bool isThumb(win32::WParam wParam)
{
    const win32::WParam request = lowWord(wParam);
    return request == win32::scroll::thumbPosition || request == win32::scroll::thumbTrack;
}

// How far a line or page request of a scroll bar moves; 0 for anything else.
int scrollStep(win32::WParam wParam, int line, int page)
{
    switch (lowWord(wParam))
    {
    case win32::scroll::lineUp:
        return -line;
    case win32::scroll::lineDown:
        return line;
    case win32::scroll::pageUp:
        return -page;
    case win32::scroll::pageDown:
        return page;
    default:
        return 0;
    }
}

} // namespace

// The buffer starts filled with zeros, so the text is a valid empty string before the first write.
wsDebugWindow::wsDebugWindow(bool echoLog) : m_text(kInitialSize, '\0'), m_echoLog(echoLog)
{
}

wsDebugWindow::~wsDebugWindow() = default;

bool wsDebugWindow::open(wsWindow* parent, std::uint32_t style, bool closable)
{
    m_closable = closable;
    if (!m_window.create(this, parent, style))
        return false;
    m_window.setClientSize(kClientWidth, kClientHeight);
    m_window.moveTo(kLeft, kTop);
    m_window.setTitle("Debug");
    m_window.setVScroll(0.0f);
    m_window.show();
    return true;
}

void wsDebugWindow::close()
{
    // Only the window goes; text, line count and scroll state stay for the next open.
    m_window.destroy();
}

void wsDebugWindow::clear()
{
    // The buffer keeps its size; just the end mark and the terminator move to the front.
    m_end = 0;
    m_text[0] = '\0';
    m_lineCount = 0;
    m_topLine = 0;
    m_topLineStart = 0;
    // Unknown until the next paint; while it is 0, write does not scroll.
    m_linesShown = 0;
    m_horizontalOffset = 0;
    m_window.invalidate(false);
}

bool wsDebugWindow::reserve(std::size_t needed)
{
    if (needed <= m_text.size())
        return true;
    // Doubling keeps the number of copies low as the log grows: a need of 3001 bytes takes a
    // buffer of 2048 to 4096.
    std::size_t size = m_text.size();
    while (size < needed)
        size *= 2;
    try
    {
        // If the allocation fails, the vector keeps its old contents and size.
        m_text.resize(size, '\0');
    }
    catch (const std::bad_alloc&)
    {
        return false; // the text is dropped; what is stored stays
    }
    return true;
}

void wsDebugWindow::write(const char* text)
{
    if (!text || !isOpen())
        return;
    // Echoes only text that arrives through the log; a direct write while another sink is set
    // stays in the window.
    if (m_echoLog && enLog::getSink() == this)
        win32::outputDebugString(text);
    // Compares what is stored already, so one write may carry the text past the limit and later
    // ones are dropped.
    if (m_end > kMaxStored)
        return;
    const std::size_t length = std::strlen(text);
    // The extra byte is for the terminator, which is copied along with the text below.
    if (!reserve(m_end + length + 1))
        return;
    std::memcpy(m_text.data() + m_end, text, length + 1);
    m_lineCount += static_cast<int>(std::count(text, text + length, '\n'));
    m_end += length;

    // Scrolls only if the last line lies below the view. With 601 lines, a top of 520 and 40
    // shown, 560 < 601 moves the top to 561.
    if (m_linesShown > 0 && m_topLine + m_linesShown < m_lineCount)
        scrollTo(m_lineCount - m_linesShown);
    m_window.invalidate(false);
    win32::updateWindow(m_window.handle());
}

void wsDebugWindow::scrollTo(int line)
{
    if (line == m_topLine)
        return;
    // The line count itself is allowed: it is the place behind the last line feed.
    const int target = std::clamp(line, 0, m_lineCount);
    // Following the end moves the top a few lines down at each write: walking
    // on from the top line, not from the text's first, keeps a write's cost
    // that of its own lines however long the log has grown.
    int at = target >= m_topLine ? m_topLine : 0;
    std::size_t start = target >= m_topLine ? m_topLineStart : 0;
    m_lastScrollWalk = 0;
    for (; at < target; ++at)
    {
        // The search finds a line feed each time: the target is at most m_lineCount, which counts
        // the line feeds stored before m_end. The + 1 steps over the feed to the next line's first
        // byte.
        const std::size_t next =
            static_cast<const char*>(std::memchr(m_text.data() + start, '\n', m_end - start)) - m_text.data() + 1;
        m_lastScrollWalk += next - start;
        start = next;
    }
    m_topLine = target;
    m_topLineStart = start;
    // An empty text would divide by zero, so the bar then goes to its start.
    m_window.setVScroll(m_lineCount > 0 ? static_cast<float>(m_topLine) / static_cast<float>(m_lineCount) : 0.0f);
    m_window.invalidate(false);
}

void wsDebugWindow::setHorizontalOffset(int offset)
{
    offset = std::clamp(offset, 0, kMaxHorizontalOffset);
    if (offset == m_horizontalOffset)
        return;
    m_horizontalOffset = offset;
    m_window.setHScroll(static_cast<float>(offset) * kOffsetToFraction);
    m_window.invalidate(false);
}

void wsDebugWindow::paint()
{
    const win32::WindowHandle window = m_window.handle();
    // Paired with endPaint below, which has to be reached on every way out of the loop; hence the
    // break rather than a return.
    const win32::PaintInfo info = win32::beginPaint(window);
    const win32::DeviceContext context = info.context;
    const win32::BackgroundMode oldMode = win32::setBackgroundMode(context, win32::BackgroundMode::Transparent);
    const win32::StockFont oldFont = win32::selectFont(context, win32::StockFont::FixedPitch);
    const win32::Size client = m_window.getClientSize();

    m_linesShown = 0;
    std::size_t position = m_topLineStart;
    for (int y = 0; y < client.height;)
    {
        const char* start = m_text.data() + position;
        // The search stops at m_end, since older text may lie behind it after a clear. No feed
        // means the last, unfinished line.
        const void* feed = std::memchr(start, '\n', m_end - position);
        const std::size_t length = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - start)
                                         : m_end - position;
        const std::string_view line(start, length);
        // An empty line, or the place behind the end, is one blank high.
        const int height = win32::measureText(context, length > 0 ? line : std::string_view(" ")).height;
        // A height of zero would never move y on, and the loop would not end.
        if (height <= 0)
            break;
        win32::fillRect(context, {-m_horizontalOffset, y, client.width, y + height}, win32::Brush::LightGrey);
        if (length > 0)
            win32::textOut(context, -m_horizontalOffset, y, line);
        ++m_linesShown;
        y += height;
        // Steps over the line feed as well if there is one. At the end of the text the position
        // stays put, and the rest of the window fills with blank lines.
        position += feed ? length + 1 : length;
    }

    // The context gets its old font and mode back before it is released.
    win32::selectFont(context, oldFont);
    win32::setBackgroundMode(context, oldMode);
    win32::endPaint(window);
}

void wsDebugWindow::handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam wParam,
                                  win32::LParam)
{
    switch (message)
    {
    case win32::message::size:
        // A new height changes how many lines fit, and only a paint counts them again.
        m_window.invalidate(false);
        break;
    case win32::message::paint:
        paint();
        break;
    case win32::message::keyDown:
        if (wParam == win32::key::pageUp)
            scrollTo(m_topLine - m_linesShown);
        else if (wParam == win32::key::pageDown)
            scrollTo(m_topLine + m_linesShown);
        else if (wParam == win32::key::up)
            scrollTo(m_topLine - 1);
        else if (wParam == win32::key::down)
            scrollTo(m_topLine + 1);
        break;
    case win32::message::systemCommand:
        // A window opened as not closable ignores the command and stays open.
        if (wParam == win32::systemCommand::close && m_closable)
            m_window.destroy();
        break;
    case win32::message::vScroll:
        if (isThumb(wParam))
            scrollTo(static_cast<int>(static_cast<std::int64_t>(highWord(wParam)) * m_lineCount / kScrollRange));
        else
            scrollTo(m_topLine + scrollStep(wParam, 1, m_linesShown));
        break;
    case win32::message::hScroll:
        // Other requests move by a step relative to the current offset, and an unknown one by 0,
        // which changes nothing.
        if (isThumb(wParam))
            setHorizontalOffset(highWord(wParam) / kThumbToOffset);
        else
            setHorizontalOffset(m_horizontalOffset + scrollStep(wParam, kHorizontalLine, kHorizontalPage));
        break;
    }
}
