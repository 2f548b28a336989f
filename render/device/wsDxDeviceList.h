#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dTypes.h"
#include "render/device/wsDxAdapterInfo.h"

class d3dSystem;

// The framework's list of every adapter, device type, display mode, depth
// format and texture format that can serve the game, built once per graphics
// interface, with the current adapter (and through it the current device,
// mode and depth format) that the device is created with. Enumeration asks
// the interface a few hundred questions; everything after reads the list.
class wsDxDeviceList
{
public:
    // Builds the list (Algorithms of the framework). 0, or NoCompatibleDevices
    // when no adapter is left, or NoWindowableDevices when no device can start
    // in a window. When the device chosen to start is a reference device,
    // referenceWarning() tells why the hardware was passed over.
    d3dResult enumerate(d3dSystem& system);
    void clear();

    // The mode order: colour format descending by number, then width, then
    // height ascending. True when a comes first.
    static bool compareModes(const d3dDisplayMode& a, const d3dDisplayMode& b);

    std::vector<wsDxAdapterInfo>& adapters() { return m_adapters; }
    const std::vector<wsDxAdapterInfo>& adapters() const { return m_adapters; }
    std::size_t currentAdapterIndex() const { return m_currentAdapter; }
    void setCurrentAdapter(std::size_t index) { m_currentAdapter = index; }

    // Null while the list is empty.
    wsDxAdapterInfo* currentAdapter();
    wsDxDeviceInfo* currentDevice();
    wsDxModeInfo* currentMode();
    const wsDxAdapterInfo* currentAdapter() const { return const_cast<wsDxDeviceList*>(this)->currentAdapter(); }
    const wsDxDeviceInfo* currentDevice() const { return const_cast<wsDxDeviceList*>(this)->currentDevice(); }
    const wsDxModeInfo* currentMode() const { return const_cast<wsDxDeviceList*>(this)->currentMode(); }

    bool windowed() const { return m_windowed; }
    void setWindowed(bool windowed) { m_windowed = windowed; }
    d3dResult referenceWarning() const { return m_referenceWarning; }

private:
    struct HardwareFound
    {
        bool any = false;       // a hardware device renders some format
        bool windowed = false;  // ... and can render into a window
        bool onDesktop = false; // ... in the desktop's format
    };

    wsDxAdapterInfo enumerateAdapter(d3dSystem& system, std::uint32_t adapter, HardwareFound& hardware) const;
    d3dResult chooseStart(const HardwareFound& hardware);

    std::vector<wsDxAdapterInfo> m_adapters;
    std::size_t m_currentAdapter = 0;
    bool m_windowed = false;
    d3dResult m_referenceWarning = d3dError::Ok;
};
