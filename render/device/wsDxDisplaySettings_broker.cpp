// The display settings in the broker's "DirectX/Mode" branch.
#include "render/device/wsDxDisplaySettings.h"

#include "core/broker/enBroker.h"

namespace
{
constexpr std::int32_t kDxDisplaySettingsBrokerDefaultWidth = 640;
constexpr std::int32_t kDxDisplaySettingsBrokerDefaultHeight = 480;
constexpr std::int32_t kDefaultDepth = 16;

struct ModeKeys
{
    enName adapter{"DirectX/Mode/Adapter"};
    enName width{"DirectX/Mode/Width"};
    enName height{"DirectX/Mode/Height"};
    enName depth{"DirectX/Mode/Depth"};
    enName fullscreen{"DirectX/Mode/Fullscreen"};
    enName preferHardware{"DirectX/Mode/PreferHardware"};
};

// Built on the first call and kept, so the names are constructed once and reading and writing
// share the same keys.
const ModeKeys& keys()
{
    static const ModeKeys k;
    return k;
}

// The fallback applies to an undefined key alone: a width stored as 0 comes back as 0, not 640.
std::int32_t intOr(enBroker& broker, enName key, std::int32_t fallback)
{
    return broker.isDefined(key) ? broker.getInt(key) : fallback;
}

bool boolOr(enBroker& broker, enName key, bool fallback)
{
    return broker.isDefined(key) ? broker.getBool(key) : fallback;
}
} // namespace

void wsDxDisplaySettings::readFromBroker()
{
    enBroker& broker = enBroker::instance();
    const ModeKeys& k = keys();
    const enName adapter = broker.isDefined(k.adapter) ? broker.getString(k.adapter) : enName();
    const std::int32_t width = intOr(broker, k.width, kDxDisplaySettingsBrokerDefaultWidth);
    const std::int32_t height = intOr(broker, k.height, kDxDisplaySettingsBrokerDefaultHeight);
    const std::int32_t depth = intOr(broker, k.depth, kDefaultDepth);
    const bool fullscreen = boolOr(broker, k.fullscreen, false);
    const bool preferHardware = boolOr(broker, k.preferHardware, false);

    setAdapter(adapter);
    setResolution({width, height, 0});
    setFullscreen(fullscreen);
    // The branch has no key for the depth buffer format, so the filter goes back to its default
    // value.
    setDepthFormat(wsDxDepthFilter());
    wsDxModeFilter colour;
    // With just the total set, the five counts stay -1. A depth of 16 then matches R5G6B5 (5 + 6 +
    // 5) as well as X1R5G5B5 (5 + 5 + 5 + 1).
    colour.total = depth;
    setFormat(colour);
    m_choice.preferHardware = preferHardware;
}

// Saves the last working configuration; without one it returns false and leaves the broker's
// values as they were.
bool wsDxDisplaySettings::writeToBroker() const
{
    if (!m_hasLastWorking)
    {
        return false;
    }
    enBroker& broker = enBroker::instance();
    const ModeKeys& k = keys();
    const wsDxDisplayConfig& last = m_lastWorking.config;
    broker.setString(k.adapter, last.adapter);
    broker.setInt(k.width, last.resolution.width);
    broker.setInt(k.height, last.resolution.height);
    broker.setInt(k.depth, last.colour.total);
    // The broker keeps a plain bool, so a value other than 1 is written as false.
    broker.setBool(k.fullscreen, last.fullscreen == 1);
    broker.setBool(k.preferHardware, m_lastWorking.preferHardware);
    return true;
}
