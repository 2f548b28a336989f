#pragma once

#include "framework/shell/wsMessageHandler.h"
#include "framework/shell/wsWindow.h"

// Owner of the render window, the window the renderer draws into: it makes
// the window, starts and stops the devices on it (graphics, video, input,
// sound, in that order), and draws each frame through the current renderer,
// one view per camera in use. Its own window messages need nothing of it.
// Main thread only.
class wsRenderHost : public wsMessageHandler
{
public:
    static constexpr int kClientWidth = 640;
    static constexpr int kClientHeight = 480;
    static constexpr int kViewGap = 2; // pixels left undrawn between split views

    struct ViewRect
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        friend bool operator==(const ViewRect&, const ViewRect&) = default;
    };

    // True when the window exists, made now or brought to the front.
    bool createWindow(const wsWindow& parent);
    // On failure the devices started so far are stopped again and the
    // window is destroyed. A sound failure is only logged.
    bool startDevices();
    // Sound, input, graphics, then the window; nothing without a window.
    void stopDevices();
    // factor in [0, 1]: where the frame lies between the last two steps.
    void drawFrame(float factor);

    // The rectangle of view index of views in a client area of width by
    // height: two views are the upper and lower half, three the upper half
    // and the lower quarters, four the quarters clockwise from the top left;
    // any other count one view over the whole area.
    static ViewRect viewRect(int views, int index, int width, int height);

    wsWindow& getWindow() { return m_window; }

private:
    void followWindowMode();

    wsWindow m_window;
};
