/*
 * Turns the adapter, device, mode and depth tree of a device list into a flat list of
 * configurations, and keeps one choice that moves among them. bind fills and thins that list; the
 * setters then store one field and let validate pull the rest of the choice to the nearest entry
 * that has it. apply goes the other way and marks the choice as current indices in the tree. Until
 * bind has found something, the setters refuse every value, as validate has no candidates. commit
 * and revert save and restore the whole choice.
 */
#include "render/device/wsDxDisplaySettings.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "render/device/wsDxDeviceList.h"

namespace
{
constexpr std::int32_t kDefaultWidth = 640;
constexpr std::int32_t kDefaultHeight = 480;
constexpr std::int32_t kPreferredBits = 16;

// Keeps the first of several equal entries, and the order in which they came. That order matters
// in m_configs: validate and keepMatchingDepth both settle ties in favour of the entry found
// first.
template <class T, class Same>
void dxDisplaySettingsAddOnce(std::vector<T>& list, const T& value, Same same)
{
    if (std::none_of(list.begin(), list.end(), [&](const T& known) { return same(known, value); }))
    {
        list.push_back(value);
    }
}

template <class T>
void dxDisplaySettingsAddOnce(std::vector<T>& list, const T& value)
{
    dxDisplaySettingsAddOnce(list, value, [](const T& a, const T& b) { return a == b; });
}

// The description is the adapter's identity here, so adapters with the same description merge in
// the list, and applyMatching takes the first of them that has the chosen combination.
enName adapterName(const wsDxAdapterInfo& adapter)
{
    return enName(adapter.identifier.description.c_str());
}
} // namespace

// No configuration is known yet, so this takes the fallback branch: a 640 by 480 window on
// kOtherDevice, which stands until a bind with applyDefaults or an accepted setter replaces it.
wsDxDisplaySettings::wsDxDisplaySettings()
{
    selectDefaults();
}

// collectConfigs stores this number and applyMatching maps the device's type through the same
// function to find it again, so both must keep using it.
std::int32_t wsDxDisplaySettings::deviceTypeNumber(d3dDeviceType type)
{
    switch (type)
    {
    case d3dDeviceType::Hardware: return wsDxDisplayConfig::kHardwareDevice;
    case d3dDeviceType::Reference: return wsDxDisplayConfig::kReferenceDevice;
    case d3dDeviceType::Software: return wsDxDisplayConfig::kSoftwareDevice;
    }
    return wsDxDisplayConfig::kOtherDevice;
}

void wsDxDisplaySettings::bind(const wsDxDeviceList& devices, bool applyDefaults)
{
    collectConfigs(devices);
    // Must run before keepMatchingDepth. Otherwise a depth format with stencil could win a colour
    // size, and dropping it afterwards could leave that colour size with no configuration.
    keepHardwareWithoutAlphaOrStencil();
    keepMatchingDepth();
    buildChoiceLists();
    if (applyDefaults)
    {
        selectDefaults();
    }
}

// One entry for each combination of device, window mode, display mode and depth format: 10 modes
// with 2 depth formats each give 40 on a device that renders windowed and 20 on one that doesn't,
// before duplicates are dropped. Entries from an earlier bind stay in front.
void wsDxDisplaySettings::collectConfigs(const wsDxDeviceList& devices)
{
    constexpr std::int32_t kWindowModes[] = {1, 0}; // full screen, then windowed
    for (const wsDxAdapterInfo& adapter : devices.adapters())
    {
        const enName name = adapterName(adapter);
        for (const wsDxDeviceInfo& device : adapter.devices)
        {
            for (std::int32_t fullscreen : kWindowModes)
            {
                if (fullscreen == 0 && !device.canRenderWindowed)
                {
                    continue;
                }
                for (const wsDxModeInfo& mode : device.modes)
                {
                    for (d3dFormat depth : mode.depthFormats)
                    {
                        wsDxDisplayConfig config;
                        config.adapter = name;
                        config.deviceType = deviceTypeNumber(device.type);
                        config.fullscreen = fullscreen;
                        // Refresh is always stored as 0, and applyMatching accepts no choice with
                        // another value.
                        config.resolution = {static_cast<std::int32_t>(mode.width),
                                             static_cast<std::int32_t>(mode.height), 0};
                        config.colour = wsDxModeFilter::fromFormat(mode.format);
                        config.depth = wsDxDepthFilter::fromFormat(depth);
                        dxDisplaySettingsAddOnce(m_configs, config,
                                [](const wsDxDisplayConfig& a, const wsDxDisplayConfig& b) { return a.sameAs(b); });
                    }
                }
            }
        }
    }
}

bool wsDxDisplaySettings::takeWindowSize(std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
    {
        return false;
    }
    const wsDxResolution size{width, height, 0};
    // Gathered apart, because appending to m_configs inside the loop over it would invalidate the
    // loop's iterators.
    std::vector<wsDxDisplayConfig> sized;
    for (const wsDxDisplayConfig& config : m_configs)
    {
        if (config.fullscreen != 0)
        {
            continue;
        }
        // Only the size changes, so windowed entries that differed just in size become one: 640 by
        // 480, 800 by 600 and 1024 by 768 in the same formats add a single entry.
        wsDxDisplayConfig resized = config;
        resized.resolution = size;
        dxDisplaySettingsAddOnce(sized, resized, [](const wsDxDisplayConfig& a, const wsDxDisplayConfig& b) { return a.sameAs(b); });
    }
    if (sized.empty())
    {
        return false;
    }
    for (const wsDxDisplayConfig& config : sized)
    {
        dxDisplaySettingsAddOnce(m_configs, config, [](const wsDxDisplayConfig& a, const wsDxDisplayConfig& b) { return a.sameAs(b); });
    }
    buildChoiceLists();
    // The size last asked for (the default's 640 by 480, or the player's)
    // may have been refused while no mode had it; a window has it now.
    if (!isFullscreen())
    {
        setResolution(m_askedResolution);
    }
    return true;
}

// Only hardware devices, and neither destination alpha nor stencil.
void wsDxDisplaySettings::keepHardwareWithoutAlphaOrStencil()
{
    std::erase_if(m_configs, [](const wsDxDisplayConfig& c) {
        return c.deviceType != wsDxDisplayConfig::kHardwareDevice || c.colour.alpha != 0 || c.depth.stencil != 0;
    });
}

// For each colour size, only the depth size nearest to it stays (16-bit depth
// with 16-bit colour, 32-bit with 32-bit); the first found wins a tie.
void wsDxDisplaySettings::keepMatchingDepth()
{
    // One depth size is chosen per colour size over the whole list, not per adapter or mode, so a
    // configuration whose mode offers only another depth size is dropped. With 32-bit colour, a
    // 16-bit depth is 16 away and gives way to a 32-bit one at 0; with 24-bit colour, 16 and 32
    // are both 8 away and the first stays.
    std::map<std::int32_t, std::int32_t> depthFor; // colour total -> depth total kept
    for (const wsDxDisplayConfig& config : m_configs)
    {
        const std::int32_t colour = config.colour.total;
        const auto found = depthFor.find(colour);
        if (found == depthFor.end() ||
            std::abs(config.depth.total - colour) < std::abs(found->second - colour))
        {
            depthFor[colour] = config.depth.total;
        }
    }
    // Needs its own pass, as the nearest size is known only once all entries are seen. Each colour
    // total was entered above, so the lookup never inserts one.
    std::erase_if(m_configs,
                  [&](const wsDxDisplayConfig& c) { return c.depth.total != depthFor[c.colour.total]; });
}

// Adds to the lists without clearing them, so it can run again after each bind or new window size;
// the sorts then put the new values in place.
void wsDxDisplaySettings::buildChoiceLists()
{
    for (const wsDxDisplayConfig& config : m_configs)
    {
        dxDisplaySettingsAddOnce(m_adapterNames, config.adapter);
        dxDisplaySettingsAddOnce(m_deviceTypes, config.deviceType);
        dxDisplaySettingsAddOnce(m_fullscreenValues, config.fullscreen);
        dxDisplaySettingsAddOnce(m_resolutions, config.resolution);
        dxDisplaySettingsAddOnce(m_colourFormats, config.colour,
                [](const wsDxModeFilter& a, const wsDxModeFilter& b) { return a.matches(b); });
    }
    // Adapter names in the order they were first interned.
    std::sort(m_adapterNames.begin(), m_adapterNames.end());
    std::sort(m_deviceTypes.begin(), m_deviceTypes.end());
    std::sort(m_fullscreenValues.begin(), m_fullscreenValues.end());
    std::sort(m_resolutions.begin(), m_resolutions.end(), [](const wsDxResolution& a, const wsDxResolution& b) {
        if (a.width != b.width)
        {
            return a.width < b.width;
        }
        return a.height != b.height ? a.height < b.height : a.refresh < b.refresh;
    });
    // Stable, so formats with the same total stay in the order they were found.
    std::stable_sort(m_colourFormats.begin(), m_colourFormats.end(),
                     [](const wsDxModeFilter& a, const wsDxModeFilter& b) { return a.total < b.total; });
}

void wsDxDisplaySettings::selectDefaults()
{
    m_choice.preferHardware = true;
    const wsDxDisplayConfig* hardware = nullptr;
    const wsDxDisplayConfig* other = nullptr;
    const wsDxDisplayConfig* any = nullptr;
    for (const wsDxDisplayConfig& config : m_configs)
    {
        if (config.resolution.width != kDefaultWidth || config.resolution.height != kDefaultHeight)
        {
            continue;
        }
        // Each pointer is overwritten by later matches, so the last one wins. As collectConfigs
        // adds a device's windowed entries after its full-screen ones, a window is preferred to
        // full screen on the same device.
        any = &config;
        if (config.colour.total == kPreferredBits && config.depth.depth == kPreferredBits)
        {
            (config.deviceType == wsDxDisplayConfig::kHardwareDevice ? hardware : other) = &config;
        }
    }
    const wsDxDisplayConfig* found = hardware ? hardware : other ? other : any;
    wsDxDisplayConfig& choice = m_choice.config;
    if (found)
    {
        choice = *found;
        // Mask 0 makes every configuration a candidate, and the list holds at least the one found,
        // so this can't fail.
        validate(0);
    }
    else
    {
        choice.resolution = {kDefaultWidth, kDefaultHeight, 0};
        choice.deviceType = wsDxDisplayConfig::kOtherDevice;
        choice.fullscreen = 0;
        choice.colour = wsDxModeFilter();
        choice.depth = wsDxDepthFilter();
    }
    m_askedResolution = {kDefaultWidth, kDefaultHeight, 0};
    // revert has nothing to return to until the next commit.
    m_hasLastWorking = false;
}

template <class Field>
bool wsDxDisplaySettings::change(Field wsDxDisplayConfig::*field, const Field& value, std::uint32_t mask)
{
    // The value goes in before the check because validate reads the wanted field from m_choice
    // itself. On success the other fields may have moved too; on refusal only this one needs
    // restoring, since validate then leaves the choice alone.
    const Field old = m_choice.config.*field;
    m_choice.config.*field = value;
    if (!validate(mask))
    {
        m_choice.config.*field = old;
        return false;
    }
    return true;
}

bool wsDxDisplaySettings::setAdapter(enName name)
{
    return change(&wsDxDisplayConfig::adapter, name, kAdapterMask);
}

bool wsDxDisplaySettings::setDeviceType(std::int32_t type)
{
    return change(&wsDxDisplayConfig::deviceType, type, kDeviceTypeMask);
}

bool wsDxDisplaySettings::setFullscreen(bool fullscreen)
{
    return change(&wsDxDisplayConfig::fullscreen, fullscreen ? 1 : 0, kFullscreenMask);
}

bool wsDxDisplaySettings::setResolution(const wsDxResolution& resolution)
{
    // Remembered even when the size is refused, so that takeWindowSize can try it again once a
    // window has that size.
    m_askedResolution = resolution;
    return change(&wsDxDisplayConfig::resolution, resolution, kResolutionMask);
}

bool wsDxDisplaySettings::setFormat(const wsDxModeFilter& colour)
{
    return change(&wsDxDisplayConfig::colour, colour, kFormatMask);
}

bool wsDxDisplaySettings::setDepthFormat(const wsDxDepthFilter& depth)
{
    return change(&wsDxDisplayConfig::depth, depth, kDepthFormatMask);
}

// A field whose bit is not in the mask is ignored here and counts only through distanceFrom.
bool wsDxDisplaySettings::passes(const wsDxDisplayConfig& c, std::uint32_t mask) const
{
    const wsDxDisplayConfig& w = m_choice.config;
    return !((mask & kAdapterMask) && !sameAdapter(c.adapter, w.adapter)) &&
           !((mask & kDeviceTypeMask) && c.deviceType != w.deviceType) &&
           !((mask & kFullscreenMask) && c.fullscreen != w.fullscreen) &&
           !((mask & kResolutionMask) && c.resolution != w.resolution) &&
           !((mask & kFormatMask) && !c.colour.matches(w.colour)) &&
           !((mask & kDepthFormatMask) && !c.depth.matches(w.depth));
}

// The masked fields are fixed and the others yield by weight. Say a new resolution exists full
// screen only with another colour and depth size, but windowed with the present ones: the first
// costs 30 + 28 + 1000 = 1058, the second 80, so the choice moves to a window.
bool wsDxDisplaySettings::validate(std::uint32_t mask)
{
    const wsDxDisplayConfig target = m_choice.config;
    std::vector<wsDxDisplayConfig> candidates;
    for (const wsDxDisplayConfig& config : m_configs)
    {
        if (passes(config, mask))
        {
            candidates.push_back(config);
            candidates.back().distance = config.distanceFrom(target);
        }
    }
    if (candidates.empty())
    {
        return false;
    }
    // Equal distances keep the order in which the configurations were found.
    const auto nearest = std::min_element(candidates.begin(), candidates.end(),
                                          [](const wsDxDisplayConfig& a, const wsDxDisplayConfig& b) {
                                              return a.distance < b.distance;
                                          });
    m_choice.config = *nearest;
    return true;
}

bool wsDxDisplaySettings::apply(wsDxDeviceList& devices) const
{
    // A window's back buffer takes the window's size, which need not be a
    // mode of the display: a windowed choice of no mode's size takes a mode
    // of its format.
    return applyMatching(devices, true) || (!isFullscreen() && applyMatching(devices, false));
}

// Takes the first match in list order. With sameSize false the mode's size is ignored and only its
// format has to match.
bool wsDxDisplaySettings::applyMatching(wsDxDeviceList& devices, bool sameSize) const
{
    const wsDxDisplayConfig& choice = m_choice.config;
    const bool fullscreen = choice.fullscreen == 1;
    std::vector<wsDxAdapterInfo>& adapters = devices.adapters();
    for (std::size_t a = 0; a < adapters.size(); ++a)
    {
        if (!sameAdapter(adapterName(adapters[a]), choice.adapter))
        {
            continue;
        }
        std::vector<wsDxDeviceInfo>& list = adapters[a].devices;
        for (std::size_t d = 0; d < list.size(); ++d)
        {
            wsDxDeviceInfo& device = list[d];
            if (deviceTypeNumber(device.type) != choice.deviceType || !(fullscreen || device.canRenderWindowed))
            {
                continue;
            }
            for (std::size_t m = 0; m < device.modes.size(); ++m)
            {
                wsDxModeInfo& mode = device.modes[m];
                const bool sizeDiffers = static_cast<std::int32_t>(mode.width) != choice.resolution.width ||
                                         static_cast<std::int32_t>(mode.height) != choice.resolution.height;
                if ((sameSize && sizeDiffers) || choice.resolution.refresh != 0 ||
                    !wsDxModeFilter::fromFormat(mode.format).matches(choice.colour))
                {
                    continue;
                }
                for (std::size_t k = 0; k < mode.depthFormats.size(); ++k)
                {
                    if (!wsDxDepthFilter::fromFormat(mode.depthFormats[k]).matches(choice.depth))
                    {
                        continue;
                    }
                    // Nothing is written before adapter, device, mode and depth format have all
                    // matched, so a failed search leaves the list as it was.
                    devices.setCurrentAdapter(a);
                    adapters[a].currentDevice = d;
                    device.currentMode = m;
                    mode.depthIndex = k;
                    device.hardwareVertexProcessing = m_choice.preferHardware;
                    device.windowed = !fullscreen;
                    return true;
                }
            }
        }
    }
    return false;
}

void wsDxDisplaySettings::commit()
{
    m_lastWorking = m_choice;
    m_hasLastWorking = true;
}

// Restores the choice, preferHardware included, without validating it against the configurations.
// The saved copy stays, so it can be restored again.
bool wsDxDisplaySettings::revert()
{
    if (!m_hasLastWorking)
    {
        return false;
    }
    m_choice = m_lastWorking;
    return true;
}
