#pragma once
// Plays the game's full-screen videos as the video request asks: each step
// it starts a requested video, watches the graph's state and events, and
// stops it at its end, on an error, when the window loses activation or when
// the requester withdraws it, telling the request's listener (started, then
// finished once; or failed). It first tries the overlay graph, which needs
// the display's overlay object and primary surface; no display of ours has
// them, so videos play through the texture renderer, whose textures the
// renderer draws full-screen. Files are the name in the video folder with
// ".avi", ".mpg", ".mov" or ".qt", the first that exists.
// Main thread only; the graph's streaming thread only fills the renderer's
// images, and is joined whenever the graph is stopped.
#include <functional>
#include <memory>
#include <string>

#include "core/text/enName.h"
#include "framework/app/wsVideoDevice.h"
#include "media/video/wsDsVideoTextureRenderer.h"
#include "platform/d3d8/d3dOverlay.h"
#include "platform/dshow/dshowTypes.h"
#include "render/frame/wsDxVideoPicture.h"

class d3dDevice;
class dshowExclusiveMode;
class dshowGraph;
class dshowMediaControl;
class dshowMediaEvent;
class dshowOverlayMixer;

class wsDsVideo : public wsVideoDevice, public wsDxVideoPicture
{
public:
    // The display's overlay objects, when it has them.
    struct OverlayTarget
    {
        d3dOverlayDisplay* display = nullptr;
        d3dOverlaySurface* surface = nullptr;
    };

    static wsDsVideo& instance(); // never destroyed
    // The player becomes the application's video device, the renderer's
    // picture and the display's abort hook.
    static void install();

    wsDsVideo();
    ~wsDsVideo() override;
    wsDsVideo(const wsDsVideo&) = delete;
    wsDsVideo& operator=(const wsDsVideo&) = delete;

    // wsVideoDevice
    bool setWindow(wsWindow& window) override;
    void update() override;
    // Tears the graph down.
    void stop() override;
    // Tears down and, when a video played, withdraws the request and tells the listener it finished.
    void abort();

    // wsDxVideoPicture
    bool isPlaying() const override { return m_running; }
    void prepareTextures() override;
    bool isTiled() const override { return m_textures.tiled; }
    d3dTexture* texture(int index) const override;
    float usedWidth() const override { return m_textures.extentX; }
    float usedHeight() const override { return m_textures.extentY; }

    // The video's file for the name; false when none exists.
    bool findFile(enName name);
    const std::string& filePath() const { return m_path; }

    // Where the overlay objects come from (default: nowhere) and the device
    // textures are made on (default: the graphics root's).
    void setOverlaySource(std::function<OverlayTarget()> source) { m_overlaySource = std::move(source); }
    void setDeviceSource(std::function<d3dDevice*()> source) { m_deviceSource = std::move(source); }

    bool isStarted() const { return m_playing; }
    std::uint32_t colourKey() const { return m_colourKey; }
    dshowGraph* graph() const { return m_graph.get(); }

private:
    bool buildOverlayGraph(const char* name);
    bool buildTextureGraph(const char* name);
    void startRequested();
    void watch();
    // Ends playback: logged as stopped, torn down, request withdrawn, listener told.
    void finish();
    dshowRect windowRect() const;

    wsWindow* m_window = nullptr; // not owned
    std::function<OverlayTarget()> m_overlaySource;
    std::function<d3dDevice*()> m_deviceSource;
    std::string m_path; // the video's game file name
    std::uint32_t m_colourKey = 0;

    std::shared_ptr<dshowGraph> m_graph;
    dshowMediaControl* m_control = nullptr; // faces of m_graph
    dshowMediaEvent* m_events = nullptr;
    std::shared_ptr<dshowOverlayMixer> m_mixer;
    dshowExclusiveMode* m_exclusive = nullptr;
    std::shared_ptr<wsDsVideoTextureRenderer> m_renderer;
    wsDsVideoTextures m_textures;
    bool m_running = false; // the graph reported that it runs
    bool m_playing = false; // from the graph's start until it is stopped
    bool m_ownSound = false; // the texture graph's video has a sound track
};
