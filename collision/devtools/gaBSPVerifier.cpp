/*
 * Compares two hidden models of one track by probing both with vertical segments on an x-z grid
 * and colouring each grid point by the height difference. Reading the parameters creates the
 * models; the first update that finds no samples builds the grid and fills all four maps together.
 * Later updates only follow the switcher's selection and draw the current map. The probe table,
 * the log lines and the stored maps share one map number, so their order must agree.
 */
#include "collision/devtools/gaBSPVerifier.h"

#include "collision/devtools/gaBSPVerifierOutputSwitcher.h"
#include "collision/primitives/moPlaneThickness.h"
#include "core/collision/enCollisionServices.h"
#include "core/text/enLog.h"
#include "core/broker/enParamNode.h"
#include "core/geometry/geF2v.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enEntity.h"
#include "framework/app/wsAbsentNotice.h"

#include <cmath>
#include <string>

namespace
{
constexpr const char* kBSPVerifierTrackKey = "Track";
constexpr const char* kStepSizeKey = "StepSize";
constexpr const char* kBspSuffix = "BSP";
constexpr const char* kSphereSuffix = "AutoVSphere";

// Set as the plane thickness for the build; sample() reads it back as the size below which a
// difference counts as zero.
constexpr float kBuildThickness = 0.00001f;
constexpr float kHeightMargin = 10.0f;
constexpr float kDifferenceLimit = 0.001f;
constexpr std::uint32_t kBSPVerifierAllHits = 0xFFFFFFFFu;
// The maps are drawn one pixel per sample: no screen is wider, and a grid
// of this size already takes eight million probes in one update.
constexpr std::int32_t kMaxSide = 1024;

constexpr geF4v kNoSurface{0.0f, 0.0f, 1.0f, 1.0f};
constexpr geF4v kDiffers{1.0f, 0.0f, 0.0f, 1.0f};
constexpr geF4v kAgrees{1.0f, 1.0f, 1.0f, 0.5f};

constexpr const char* kMapLines[gaBSPVerifier::kMapCount] = {
    "map 0: bottom of bsp - bottom of autovshere\n",
    "map 1: top of bsp - top of autovshere\n",
    "map 2: top of bsp - bottom of bsp\n",
    "map 3: top of autovsphere - bottom of autovsphere\n",
};

// Steps along one side, divided in floats as every grid was; a tiny step
// or a box that is not a number is bounded before the int conversion.
float stepsAlong(float low, float high, float step)
{
    // The fraction is dropped, so the far side is not sampled: a box from 0 to 10 with step 3
    // gives 3 steps, at 0, 3 and 6. NaN fails the comparison and becomes 0.
    const float steps = (high - low) / step;
    return steps >= 0.0f ? std::trunc(steps) : 0.0f;
}

std::int32_t cappedSide(float steps)
{
    // The comparison comes before the cast because converting a float beyond the range of int is
    // undefined; infinity ends up as kMaxSide.
    return steps > static_cast<float>(kMaxSide) ? kMaxSide : static_cast<std::int32_t>(steps);
}

// One of the two segments behind a map value. An upward probe looks for the model's bottom, a
// downward one for its top.
struct Probe
{
    bool onBsp;
    bool upward;
};
// Row order must match kMapLines. Row 2, for example, probes only the BSP model, once down and
// once up, which gives its height from bottom to top.
constexpr Probe kProbes[gaBSPVerifier::kMapCount][2] = {
    {{true, true}, {false, true}},
    {{true, false}, {false, false}},
    {{true, false}, {true, true}},
    {{false, false}, {false, true}},
};

// Stands in until a reader is set. Its false makes build() stop before any sampling, so the maps
// stay empty and the next update tries again.
bool noBounds(enEntity&, geF3v&, geF3v&)
{
    static wsAbsentNotice notice;
    notice.report("gaBSPVerifier: no model bounds\n");
    return false;
}

gaBSPVerifier::BoundsReader g_boundsReader = &noBounds;

// The model name is the track name plus the suffix, so a track "abc" gives "abcBSP". A null name
// counts as empty, because std::string must not be built from null. The entity is not drawn but
// keeps a full hit mask for the probes.
enEntity* makeHiddenModel(enName track, const char* suffix)
{
    const char* text = track.getText();
    enName model;
    model.setFromPath((std::string(text ? text : "") + suffix).c_str());
    auto* entity = new enEntity;
    entity->get3d().setModelName(model);
    entity->get3d().flags &= ~en3d::kVisible;
    entity->setHitMask(kBSPVerifierAllHits);
    return entity;
}
}

// Null brings back the default reader, so build() can call the pointer without a check. The reader
// is shared by all verifiers.
void gaBSPVerifier::setBoundsReader(BoundsReader reader)
{
    g_boundsReader = reader ? reader : &noBounds;
}

gaBSPVerifier::gaBSPVerifier()
    : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaBSPVerifier::create() const
{
    return std::make_unique<gaBSPVerifier>();
}

std::unique_ptr<enXmlElement> gaBSPVerifier::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kBSPVerifierTrackKey, trackName);
    node.setFloat(kStepSizeKey, stepSize);
    return element;
}

// The track name has to be read before the two models are made, since their names are built from
// it.
void gaBSPVerifier::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kBSPVerifierTrackKey, trackName);
    m_bspEntity = makeHiddenModel(trackName, kBspSuffix);
    m_sphereEntity = makeHiddenModel(trackName, kSphereSuffix);
    node.getFloat(kStepSizeKey, stepSize);
}

void gaBSPVerifier::update(enEntity& entity)
{
    // Samples go into all four maps together, so map 0 being empty means that none is built. Once
    // filled, the maps are not rebuilt, even if stepSize changes.
    if (m_maps[0].empty())
        build();
    // Without a switcher in slot 0 nothing is selected.
    std::int32_t selection = -1;
    // The cast gives null for an empty slot as well as for another behaviour, and the selection
    // then stays -1.
    if (auto* switcher = dynamic_cast<gaBSPVerifierOutputSwitcher*>(entity.getAI(0)))
        selection = switcher->getSelection();
    // A selection of -1 keeps the map already shown, so a key need not be held. Only a real change
    // is logged.
    if (selection >= 0 && selection < kMapCount && selection != m_currentMap)
    {
        m_previousMap = m_currentMap;
        m_currentMap = selection;
        logPrintf("%s", kMapLines[m_currentMap]);
    }
    const std::vector<geF4v>& map = m_maps[static_cast<std::size_t>(m_currentMap)];
    enDebugPrimitives& draw = enDebugPrimitives::instance();
    for (std::int32_t r = 0; r < m_rows; ++r)
        for (std::int32_t c = 0; c < m_columns; ++c)
        {
            // Matches the order in which build() appends: with 100 columns, row 2, column 5 is
            // entry 205. Columns follow x and rows follow z.
            const std::size_t index = static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns) + c;
            if (index < map.size())
                draw.addPoint2d(geF2v{static_cast<float>(c), static_cast<float>(r)}, map[index]);
        }
}

void gaBSPVerifier::build()
{
    moPlaneThickness::set(kBuildThickness);
    geF3v minimum;
    geF3v maximum;
    if (!m_bspEntity || !g_boundsReader(*m_bspEntity, minimum, maximum))
        return;
    // The margin makes the segments start and end outside the box, so surfaces lying on its top or
    // bottom are crossed. A box from 0 to 20 is probed between -10 and 30.
    m_low = {minimum.x, minimum.y - kHeightMargin, minimum.z};
    m_high = {maximum.x, maximum.y + kHeightMargin, maximum.z};
    // A step of 0 or less (or a flat box) gives no grid; tried again next update.
    if (!(stepSize > 0.0f))
    {
        m_columns = 0;
        m_rows = 0;
        return;
    }
    const float columns = stepsAlong(m_low.x, m_high.x, stepSize);
    const float rows = stepsAlong(m_low.z, m_high.z, stepSize);
    // Capping keeps the step size, so an oversized box is covered only for its first 1024 steps
    // from the low corner.
    m_columns = cappedSide(columns);
    m_rows = cappedSide(rows);
    const bool capped = columns > static_cast<float>(kMaxSide) || rows > static_cast<float>(kMaxSide);
    if (m_columns > 0 && m_rows > 0 && capped)
        logPrintf("gaBSPVerifier: grid of %.0f x %.0f steps is more than %d a side - capped\n",
            static_cast<double>(columns), static_cast<double>(rows), kMaxSide);
    for (std::int32_t r = 0; r < m_rows; ++r)
    {
        // Worked out from the index instead of by repeated adding, so rounding errors do not build
        // up across the grid.
        const float z = static_cast<float>(r) * stepSize + m_low.z;
        for (std::int32_t c = 0; c < m_columns; ++c)
        {
            const float x = static_cast<float>(c) * stepSize + m_low.x;
            for (int map = 0; map < kMapCount; ++map)
                m_maps[static_cast<std::size_t>(map)].push_back(sample(map, x, z));
        }
    }
}

// Returns a colour, not a height: both probes of the map must hit before their heights are
// compared.
geF4v gaBSPVerifier::sample(int map, float x, float z) const
{
    enGeometryQuery& query = enCollisionServices::instance().getGeometryQuery();
    const geF3v bottom{x, m_low.y, z};
    const geF3v top{x, m_high.y, z};
    float heights[2] = {0.0f, 0.0f};
    for (int i = 0; i < 2; ++i)
    {
        const Probe& probe = kProbes[map][i];
        // The query object comes from the shared services and is used again for each segment, so
        // it is reset first.
        query.reset();
        query.testSegment(probe.upward ? bottom : top, probe.upward ? top : bottom,
            probe.onBsp ? m_bspEntity : m_sphereEntity);
        if (!query.hasHit())
            return kNoSurface;
        geF3v hit;
        query.getHitPosition(hit);
        heights[i] = hit.y;
    }
    // The absolute value makes the order of the two probes irrelevant to the colour.
    const float difference = std::fabs(heights[1] - heights[0]);
    const float value = difference < moPlaneThickness::get() ? 0.0f : difference;
    // With the thickness set by build(), a difference of 0.0005 is kept as a value but still
    // agrees; only one above 0.001 differs.
    return value > kDifferenceLimit ? kDiffers : kAgrees;
}
