/*
 * Picks and drives one sky layer. Reading parameters fills the fields and then runs start, which
 * settles visibility, model, scroll rate and, for layer 0, the view range. The layers share state
 * through the broker: layer 0 publishes the set in use under "CloudNumberUsed" and higher layers
 * read it, so layer 0 must start before them. Each update turns the layer, scales it from the
 * renderer's far distance and moves it back under the camera.
 */
#include "game/race/sky/gaAiCloudSetUp.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/graphics/enCameraManager.h"
#include "core/graphics/enHardwareServices.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"

#include <cstdio>

namespace
{
constexpr const char* kLayerKey = "Layer No";
constexpr const char* kCloudTypeKey = "Cloud Type 0 - 5";
constexpr const char* kSpeedTypeKey = "Cloud Speed Type 0 - 4";
constexpr const char* kMaxRateKey = "Max Rotational speed";
constexpr const char* kBottomKey = "Set Sky Bottom Height";
constexpr const char* kFogKey = "Sky/fog color";

constexpr const char* kCloudNumber = "CloudNumber";
constexpr const char* kCloudNumberUsed = "CloudNumberUsed";
constexpr const char* kCloudNumberReplay = "CloudNumberReplay";
constexpr const char* kPlaybackReplay = "Race/PlaybackReplay";
constexpr const char* kSkyQuality = "DirectX/Options/SkyQuality";
constexpr const char* kViewDistance = "DirectX/Options/ViewDist";

constexpr std::int32_t kDefaultViewDistance = 1;
// Drawn without the view test: the layer surrounds the camera.
constexpr std::int32_t kSkyDrawingMode = 2;

// Indexed by cloud set number. The table has one entry more than there are sets, so number 6 is
// still a valid index and gives red.
constexpr std::array<geF3v, gaAiCloudSetUp::kCloudSets + 1> kFogColours = {{
    {0.87f, 0.86f, 0.86f},
    {0.57f, 0.66f, 0.8f},
    {0.47f, 0.53f, 0.59f},
    {0.56f, 0.36f, 0.24f},
    {0.27f, 0.33f, 0.4f},
    {0.88f, 0.94f, 0.98f},
    {1.0f, 0.0f, 0.0f},
}};
constexpr geF3v kUnknownFog{0.0f, 0.0f, 1.0f};

// Scroll rate over (layer + 1) times the maximum, by speed type 0 to 3.
constexpr std::array<float, 4> kSpeedFactors = {0.05f, 0.25f, 5.0f, 2.0f};
}

geF3v gaAiCloudSetUp::fogColour(std::int32_t cloudSet)
{
    // The limit is the table's size, 7, not the number of sets: 6 returns red, while 7 and -1
    // return the unknown colour.
    if (cloudSet < 0 || cloudSet >= static_cast<std::int32_t>(kFogColours.size()))
        return kUnknownFog;
    return kFogColours[static_cast<std::size_t>(cloudSet)];
}

std::int32_t gaAiCloudSetUp::viewRangeMode(std::int32_t viewDistance)
{
    // The result is one of 0, 1 and 2 whatever the setting holds: 5 and -1 both become 1.
    return viewDistance == 0 || viewDistance == 2 ? viewDistance : 1;
}

std::unique_ptr<enXmlElement> gaAiCloudSetUp::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kLayerKey, layer);
    node.setInt(kCloudTypeKey, cloudType);
    node.setInt(kSpeedTypeKey, speedType);
    node.setFloat(kMaxRateKey, maxRate);
    node.setFloat(kBottomKey, bottomHeight);
    node.setVector3(kFogKey, fog);
    return element;
}

void gaAiCloudSetUp::readParams(enEntity* entity, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kLayerKey, layer);
    node.getInt(kCloudTypeKey, cloudType);
    node.getInt(kSpeedTypeKey, speedType);
    node.getFloat(kMaxRateKey, maxRate);
    node.getFloat(kBottomKey, bottomHeight);
    node.getVector3(kFogKey, fog);
    // The fields must be filled before this call, since start works from them. With no entity the
    // values are loaded and nothing else happens.
    if (entity != nullptr)
        start(*entity);
}

void gaAiCloudSetUp::start(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    en3d& part = entity.get3d();
    const enName quality(kSkyQuality);
    // An undefined quality counts as 0, which leaves layer 0 alone visible. With quality 1, layers
    // 0 and 1 keep their flag and layer 2 loses it, but a hidden layer still goes through the rest
    // of start.
    const std::int32_t shown = broker.isDefined(quality) ? broker.getInt(quality) : 0;
    // At or above the quality plus one, where the quality cannot overflow.
    if (layer > shown)
        part.flags &= ~en3d::kVisible;
    chooseModel(entity);
    // Has to come before setScrollRate, which multiplies by maxRate. At speed type 0 a maximum of
    // 0.08 becomes 0.16 here, giving 2 * 0.05 * 0.16 = 0.016 rad/s.
    if (layer == 1)
        maxRate *= 2.0f;
    setScrollRate();
    part.cullingMode = kSkyDrawingMode;
    const enName distance(kViewDistance);
    m_viewDistance = broker.isDefined(distance) ? broker.getInt(distance) : kDefaultViewDistance;
    // Needs the fog colour from chooseModel and the view distance stored just above, so it comes
    // after both.
    if (layer == 0)
        setViewRange();
    part.flags &= ~en3d::kFogAllowed;
}

void gaAiCloudSetUp::chooseModel(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    char path[64];
    if (layer == 0)
    {
        // A playback takes the number saved by the race it shows; a normal race takes the next
        // number in turn and saves it below for a later replay.
        const std::int32_t n = broker.getInt(enName(broker.getBool(enName(kPlaybackReplay)) ? kCloudNumberReplay
                                                                                            : kCloudNumber));
        broker.setInt(enName(kCloudNumberReplay), n);
        std::snprintf(path, sizeof(path), "Misc/Sky/cloud%d/clouds%d", n, n);
        fog = fogColour(n);
        broker.setInt(enName(kCloudNumberUsed), n);
    }
    else
    {
        const std::int32_t n = broker.getInt(enName(kCloudNumberUsed));
        std::snprintf(path, sizeof(path), "Misc/Sky/cloud%d/layer%d", n, n);
        // Counted from the set in use, not from "CloudNumber" itself, so several layers or
        // repeated starts write the same value: 4 gives 5, and 5 wraps to 0.
        broker.setInt(enName(kCloudNumber), n >= kCloudSets - 1 ? 0 : n + 1);
    }
    enName model;
    model.setFromPath(path);
    entity.get3d().setModelName(model);
}

void gaAiCloudSetUp::setScrollRate()
{
    if (speedType < 0 || speedType >= static_cast<std::int32_t>(kSpeedFactors.size()))
        return; // the scroller keeps its own rate
    // For layer 2, speed type 2 and a maximum of 0.08 this is 3 * 5 * 0.08 = 1.2 rad/s.
    scroller.rate = (static_cast<float>(layer) + 1.0f) * kSpeedFactors[static_cast<std::size_t>(speedType)] * maxRate;
}

void gaAiCloudSetUp::setViewRange() const
{
    enViewRange range;
    range.mode = viewRangeMode(m_viewDistance);
    range.fog = true;
    range.fogColour[0] = fog.x;
    range.fogColour[1] = fog.y;
    range.fogColour[2] = fog.z;
    range.spare = 0.0f;
    range.fraction = kFogFraction;
    enHardwareServices::instance().getRenderer().setViewRange(range);
}

void gaAiCloudSetUp::update(enEntity& entity)
{
    scroller.update(entity);
    const enViewRange* range = enHardwareServices::instance().getRenderer().getViewRange();
    // With no view range the distance counts as 0 and the scale falls to kScaleBase, 0.1; a far
    // distance of 500 gives 0.6.
    const float far = range != nullptr ? range->farDistance : 0.0f;
    geF44m& m = entity.get3d().transform;
    geF44m::scale(m, far * kScalePerDistance + kScaleBase, m);
    if (layer == 0)
        setViewRange();
    const geF3v camera = enCameraManager::instance().getCamera(0).current.position();
    // Set last, so the scaling has no say in where the layer ends up. The height stays at
    // bottomHeight however high the camera goes.
    m.setPosition({camera.x, bottomHeight, camera.z});
}
