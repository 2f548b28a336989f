#pragma once

#include "framework/debug/wsDebugOutput.h"
#include "framework/shell/wsMessageHandler.h"
#include "framework/shell/wsWindow.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A plain text window that collects what is written to it: the log's sink once
// it is open, and the editors' help texts. All text stays in one growing buffer
// (doubled as it fills, up to 100,000,000 bytes, after which text is dropped);
// the window draws as many lines as fit in the fixed-pitch font, follows the end
// as text arrives (a scroll walks from the top line it leaves, so a write costs
// its own lines however long the log is) and scrolls by keys and scroll bars. Text written while there
// is no window is lost. Every write repaints at once: a line costs a walk of the
// lines on screen. Main thread only.
class wsDebugWindow : public wsDebugOutput, public wsMessageHandler
{
public:
    static constexpr std::size_t kInitialSize = 2048;       // bytes
    static constexpr std::size_t kMaxStored = 100000000;    // bytes; beyond it writes are dropped
    static constexpr int kMaxHorizontalOffset = 1000;       // pixels

    // echoLog: while this window is the log's sink, the log's text goes to the
    // system debugger output as well (the program's window), so a run without a
    // screen keeps its log.
    explicit wsDebugWindow(bool echoLog = false);
    ~wsDebugWindow() override;

    wsDebugWindow(const wsDebugWindow&) = delete;
    wsDebugWindow& operator=(const wsDebugWindow&) = delete;

    // Creates the window (client area 480 by 520 at (160, 40), text "Debug",
    // scrolled to the top) and shows it; false when it cannot be created.
    bool open(wsWindow* parent, std::uint32_t style, bool closable) override;
    // Destroys the window; the text stays for the next open.
    void close() override;
    // Centres the window on the desktop; nothing without one.
    void centre() override { m_window.centre(); }
    bool isOpen() const { return m_window.handle() != win32::WindowHandle::None; }

    void clear() override;
    void write(const char* text) override;

    // Makes line n (clamped to 0..line count) the top line.
    void scrollTo(int line);
    // Clamped to 0..1000 pixels.
    void setHorizontalOffset(int offset);

    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    wsWindow& getWindow() { return m_window; }
    const wsWindow& getWindow() const { return m_window; }

    // The text written so far, without its terminator.
    const char* getText() const { return m_text.data(); }
    std::size_t getLength() const { return m_end; }
    std::size_t getCapacity() const { return m_text.size(); }
    int getLineCount() const { return m_lineCount; }
    int getTopLine() const { return m_topLine; }
    // The bytes the last scroll looked through to find its top line: the
    // lines it moved over, not the whole text before them.
    std::size_t lastScrollWalk() const { return m_lastScrollWalk; }
    int getLinesShown() const { return m_linesShown; }
    int getHorizontalOffset() const { return m_horizontalOffset; }

private:
    void paint();
    bool reserve(std::size_t needed);

    wsWindow m_window;
    std::vector<char> m_text;      // zero-terminated at m_end
    std::size_t m_end = 0;          // where the next text goes
    int m_lineCount = 0;            // line feeds in the text
    int m_topLine = 0;
    std::size_t m_topLineStart = 0; // offset of the top line in the text
    std::size_t m_lastScrollWalk = 0; // bytes
    int m_linesShown = 0;           // by the last paint
    int m_horizontalOffset = 0;     // pixels, 0..1000
    bool m_closable = false;
    bool m_echoLog = false;
};
