#pragma once
// The display hardware that the headless backend pretends to have: adapters
// with identifiers, desktop and display modes, and per device type the caps
// and the display, depth and texture formats it accepts; plus the failures a
// test asks for (no graphics interface, a refused device, a failed
// validation, overlay failures). Tests edit d3dHeadlessMachine::current()
// and restore the standard machine afterwards; a system made by
// d3dCreateSystem copies the adapters when it is made, the failure hooks are
// read when used. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dTypes.h"

class d3dHeadlessDevice;

// One device type (hardware or reference) of an adapter.
struct d3dHeadlessDeviceModel
{
    bool present = true;
    d3dCaps caps;
    std::vector<d3dFormat> displayFormats; // display and back-buffer formats it renders to
    std::vector<d3dFormat> depthFormats;   // depth-buffer formats it offers
    std::vector<d3dFormat> textureFormats; // texture formats it samples
    bool depthSizeMustMatch = false;       // depth buffers only as wide as the colour buffer

    bool rendersTo(d3dFormat format) const;
    bool offersDepth(d3dFormat format) const;
    bool samples(d3dFormat format) const;
    bool canRenderWindowed() const;
};

struct d3dHeadlessAdapter
{
    d3dAdapterIdentifier identifier;
    d3dDisplayMode desktop;
    std::vector<d3dDisplayMode> modes; // in the order the adapter lists them
    d3dHeadlessDeviceModel hardware;
    d3dHeadlessDeviceModel reference;

    // A present-day adapter: desktop 1024x768 in X8R8G8B8; every size of
    // 640x480, 800x600, 1024x768 and 1280x1024 in R5G6B5 and X8R8G8B8 at 60
    // and 75 Hz; both device types render windowed; depth D16, D24X8, D24S8.
    static d3dHeadlessAdapter standard();

    // Replaces the mode list with every size in every format at every rate.
    void setModes(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sizes,
                  const std::vector<d3dFormat>& formats, const std::vector<std::uint32_t>& refreshRates);

    d3dHeadlessDeviceModel* device(d3dDeviceType type);
    const d3dHeadlessDeviceModel* device(d3dDeviceType type) const;
    bool hasMode(std::uint32_t width, std::uint32_t height, d3dFormat format) const;

    // Whether a device of the type can present with these parameters: windowed
    // needs windowed rendering and the desktop format, full screen a listed
    // mode; the automatic depth buffer needs an offered, matching format.
    d3dResult checkPresentation(d3dDeviceType type, const d3dPresentParameters& parameters) const;
    bool depthMatches(const d3dHeadlessDeviceModel& model, d3dFormat colour, d3dFormat depth) const;
};

// One call of d3dSystem::createDevice, kept whether it succeeded or not.
struct d3dHeadlessCreation
{
    std::uint32_t adapter = 0;
    d3dDeviceType type = d3dDeviceType::Hardware;
    std::uint32_t behaviourFlags = 0;
    d3dPresentParameters parameters;
    d3dResult result = d3dError::Ok;
    // Which call this was, counted from 1 over the whole process: it tells two
    // devices apart where an address cannot (a freed device's may be reused).
    std::uint32_t serial = 0;
};

struct d3dHeadlessMachine
{
    bool systemAvailable = true; // false: d3dCreateSystem gives none
    std::vector<d3dHeadlessAdapter> adapters;

    // Asked before a device that passes every check is made; a failure refuses it.
    std::function<d3dResult(const d3dHeadlessCreation&)> refuseDevice;
    // Answers validateDevice of every device; none means "one pass, valid".
    std::function<d3dResult(const d3dHeadlessDevice&, std::uint32_t& passes)> validator;

    d3dResult overlayDisplayResult = d3dError::Ok;
    d3dResult overlayCooperationResult = d3dError::Ok;
    d3dResult overlaySurfaceResult = d3dError::Ok;

    std::vector<d3dHeadlessCreation> creations;

    static d3dHeadlessMachine standard();
    static d3dHeadlessMachine& current();
    static void restoreStandard();
};
