#pragma once

#include <cstdint>
#include <vector>

#include "core/text/enName.h"
#include "platform/d3d8/d3dTypes.h"
#include "render/device/wsDxDepthFilter.h"
#include "render/device/wsDxDisplayConfig.h"
#include "render/device/wsDxModeFilter.h"
#include "render/device/wsDxResolution.h"

class wsDxDeviceList;

// The player's display choice (adapter, device type, window or full screen,
// resolution, colour and depth format, hardware vertex processing), kept
// valid against the configurations the device enumeration found: a change
// that no configuration allows is refused and the old value stays; an allowed
// one moves the other fields to the nearest configuration that has it. Owned
// by the graphics root for the whole run; survives device rebuilds. A change
// costs one pass over the configurations (a few hundred) and a sort.
class wsDxDisplaySettings
{
public:
    // Validation masks: which fields a configuration must share with the choice.
    static constexpr std::uint32_t kAdapterMask = 1;
    static constexpr std::uint32_t kDeviceTypeMask = 2;
    static constexpr std::uint32_t kFullscreenMask = 4;
    static constexpr std::uint32_t kResolutionMask = 8;
    static constexpr std::uint32_t kFormatMask = 16;
    static constexpr std::uint32_t kDepthFormatMask = 32;

    struct Choice
    {
        wsDxDisplayConfig config;   // its distance is not used
        bool preferHardware = true; // hardware vertex processing allowed
    };

    wsDxDisplaySettings();

    // Takes in the configurations of a device list (those already known stay);
    // with applyDefaults, then selectDefaults.
    void bind(const wsDxDeviceList& devices, bool applyDefaults);
    // A window takes any size, the display's modes or not: the window's own
    // size joins the windowed configurations (and so the resolutions offered),
    // and a windowed choice takes the size last asked for when it was refused
    // before (the default 640 by 480 on a display without that mode). False
    // when nothing renders windowed.
    bool takeWindowSize(std::int32_t width, std::int32_t height);
    // The default choice: 640 by 480, preferably 16-bit colour and depth on a
    // hardware device; no last working choice afterwards.
    void selectDefaults();

    // Each stores the value and validates its field; refused, nothing changes.
    bool setAdapter(enName name);
    bool setDeviceType(std::int32_t type);
    bool setFullscreen(bool fullscreen);
    bool setResolution(const wsDxResolution& resolution);
    bool setFormat(const wsDxModeFilter& colour);
    bool setDepthFormat(const wsDxDepthFilter& depth);

    enName adapter() const { return m_choice.config.adapter; }
    std::int32_t deviceType() const { return m_choice.config.deviceType; }
    bool isFullscreen() const { return m_choice.config.fullscreen == 1; }
    const wsDxResolution& resolution() const { return m_choice.config.resolution; }
    const wsDxModeFilter& format() const { return m_choice.config.colour; }
    const wsDxDepthFilter& depthFormat() const { return m_choice.config.depth; }
    bool preferHardware() const { return m_choice.preferHardware; }
    void setPreferHardware(bool prefer) { m_choice.preferHardware = prefer; }
    const Choice& choice() const { return m_choice; }

    // Keeps the configurations that share the masked fields with the choice and
    // moves the choice to the nearest of them; false, unchanged, when none.
    bool validate(std::uint32_t mask);

    // The choice from the "DirectX/Mode" branch of the broker: each value set
    // as its setter would, a refused one leaving the field as it was.
    void readFromBroker();
    // The last working choice to the broker; false, nothing written, without one.
    bool writeToBroker() const;

    // Marks the adapter, device, mode and depth format of the choice in the
    // list; false, nothing changed, when the list has no such combination.
    bool apply(wsDxDeviceList& devices) const;
    // The choice becomes the last working choice.
    void commit();
    // The last working choice comes back; false when there is none.
    bool revert();
    bool hasLastWorking() const { return m_hasLastWorking; }
    const Choice& lastWorking() const { return m_lastWorking; }

    static bool sameAdapter(enName a, enName b) { return wsDxDisplayConfig::sameAdapter(a, b); }
    static std::int32_t deviceTypeNumber(d3dDeviceType type);

    // What the graphics option screens offer, each distinct and sorted.
    const std::vector<wsDxDisplayConfig>& configs() const { return m_configs; }
    const std::vector<enName>& adapterNames() const { return m_adapterNames; }
    const std::vector<std::int32_t>& deviceTypes() const { return m_deviceTypes; }
    const std::vector<std::int32_t>& fullscreenValues() const { return m_fullscreenValues; }
    const std::vector<wsDxResolution>& resolutions() const { return m_resolutions; }
    const std::vector<wsDxModeFilter>& colourFormats() const { return m_colourFormats; }

private:
    void collectConfigs(const wsDxDeviceList& devices);
    void keepHardwareWithoutAlphaOrStencil();
    void keepMatchingDepth();
    void buildChoiceLists();
    bool passes(const wsDxDisplayConfig& config, std::uint32_t mask) const;
    bool applyMatching(wsDxDeviceList& devices, bool sameSize) const;

    template <class Field>
    bool change(Field wsDxDisplayConfig::*field, const Field& value, std::uint32_t mask);

    std::vector<wsDxDisplayConfig> m_configs;
    std::vector<enName> m_adapterNames;
    std::vector<std::int32_t> m_deviceTypes;
    std::vector<std::int32_t> m_fullscreenValues;
    std::vector<wsDxResolution> m_resolutions;
    std::vector<wsDxModeFilter> m_colourFormats;

    Choice m_choice;
    wsDxResolution m_askedResolution; // the last one asked for, granted or not
    Choice m_lastWorking;
    bool m_hasLastWorking = false;
};
