#pragma once

#include <memory>

class d3dDevice;
class wsDxApplication;
class wsDxBufferPool;
class wsDxDeviceState;
class wsDxDisplaySettings;
class wsDxDrawList;
class enCollisionWorld;
class wsDxCollisionDebugDraw;
class wsDxGeometryQuery;
class wsDxModelCollisionSource;
class wsDxModelHitSource;
class wsDxHardware;
class wsDxModelInfo;
class wsDxParticleShaders;
class wsDxResources;
class wsDxShaderLibrary;
class wsDxShaderMeshBuilder;
class wsDxGroundSource;
class wsDxStateCache;
class wsDxView;
class wsWindow;

// The one root of the renderer: it owns the Direct3D framework, the display
// settings and every object through which the program draws, makes them in
// order when the device is made and deletes them when it goes, and installs
// the renderer, the model information and the geometry query in the
// engine's holders so that engine code reaches them only in between. The
// framework, the display settings and the resource manager (through the
// installed maker) are made with the root; the display settings and the
// resource manager outlive device rebuilds. Made on first use and kept until the
// process ends (the host shuts it down before); main thread only.
class wsDxGraphics
{
public:
    static constexpr float kDefaultFieldOfView = 45.0f; // degrees, vertical
    static constexpr float kDefaultNearPlane = 0.1f;
    static constexpr float kDefaultFarPlane = 10000.0f;

    static wsDxGraphics& instance();
    // The root when instance() has made it, else null; makes nothing.
    static wsDxGraphics* existing();

    ~wsDxGraphics();
    wsDxGraphics(const wsDxGraphics&) = delete;
    wsDxGraphics& operator=(const wsDxGraphics&) = delete;

    // The device and the renderer's objects on the window; false when
    // already initialised, when there is no framework or when the device
    // cannot be made (then everything is undone).
    bool init(wsWindow* window);
    // Undoes init; nothing when not initialised. The framework goes too.
    void shutdown();
    // A new framework and device with the display settings as they stand;
    // "DirectX/Mode/Fullscreen" follows the mode in use.
    bool toggleFullscreen();
    // A new framework bound to the display settings (with their defaults
    // applied when asked); the one before is deleted. Only while not
    // initialised: toggleFullscreen uses it, and so can a host that starts
    // the device again after a shut-down.
    void makeFramework(bool applyDefaults);
    // The renderer's default states, through the state cache; nothing unless
    // initialised.
    void setDefaultStates();
    // A new resource manager from the maker installed now (the one before is
    // deleted): for a program or test that installs the maker after the root
    // was made.
    void remakeResources();

    bool isInitialised() const { return m_initialised; }
    d3dDevice* getDevice() const;
    wsWindow* window() const { return m_window; }
    wsDxApplication* framework() const { return m_framework.get(); }
    wsDxDisplaySettings& displaySettings() { return *m_displaySettings; }
    wsDxDeviceState* deviceState() const { return m_deviceState.get(); }
    wsDxStateCache* stateCache() const;
    wsDxBufferPool* bufferPool() const { return m_bufferPool.get(); }
    wsDxShaderLibrary* shaderLibrary() const { return m_shaderLibrary.get(); }
    wsDxParticleShaders* particleShaders() const { return m_particleShaders.get(); }
    wsDxDrawList* drawList() const { return m_drawList.get(); }
    wsDxView* view() const { return m_view.get(); }
    wsDxHardware* renderer() const { return m_renderer.get(); }
    wsDxModelInfo* modelInfo() const { return m_modelInfo.get(); }
    wsDxGeometryQuery* geometryQuery() const { return m_geometryQuery.get(); }
    enCollisionWorld* collisionWorld() const { return m_collisionWorld.get(); }
    // Never null.
    wsDxResources* resources() const { return m_resources.get(); }

private:
    wsDxGraphics();
    void fillHooks();

    wsWindow* m_window = nullptr; // not owned
    std::unique_ptr<wsDxResources> m_resources;
    std::unique_ptr<wsDxModelHitSource> m_hitSource;
    std::unique_ptr<wsDxGroundSource> m_ground; // the surface cache's, over m_resources
    std::unique_ptr<wsDxGeometryQuery> m_geometryQuery;
    std::unique_ptr<wsDxModelCollisionSource> m_collisionSource; // the world's models, over m_resources
    std::unique_ptr<enCollisionWorld> m_collisionWorld;
    std::unique_ptr<wsDxCollisionDebugDraw> m_collisionDraw; // draws m_collisionWorld
    std::unique_ptr<wsDxHardware> m_renderer;
    std::unique_ptr<wsDxModelInfo> m_modelInfo;
    std::unique_ptr<wsDxApplication> m_framework;
    std::unique_ptr<wsDxDeviceState> m_deviceState;
    std::unique_ptr<wsDxBufferPool> m_bufferPool;
    std::unique_ptr<wsDxShaderLibrary> m_shaderLibrary;
    std::unique_ptr<wsDxParticleShaders> m_particleShaders;
    std::unique_ptr<wsDxShaderMeshBuilder> m_meshBuilder; // installed for the compiled-model walk
    std::unique_ptr<wsDxDrawList> m_drawList;
    std::unique_ptr<wsDxView> m_view;
    std::unique_ptr<wsDxDisplaySettings> m_displaySettings;
    bool m_initialised = false;
};
