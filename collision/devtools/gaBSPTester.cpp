/*
 * Drives a tester from update: the first call prints the keys, loads the model and runs the
 * analysis, and later calls read keys, aim the camera and draw. The broker carries the data both
 * ways: switches go in before the load, exported corners are read back by numbered name, and the
 * camera is written under the track's name. setUp must therefore run before analyse, which depends
 * on what the load exported. Derived classes supply the analysis and the selection, while distance
 * and angle are kept here for all of them.
 */
#include "collision/devtools/gaBSPTester.h"

#include "collision/primitives/moPlaneThickness.h"
#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/services/enInputDevices.h"
#include "core/text/enLog.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enEntity.h"
#include "framework/app/enPrototypeMakers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace
{
constexpr const char* kTrackKey = "Track";
constexpr const char* kDistanceKey = "Camera distance";
constexpr const char* kTranslateSpeedKey = "Camera translate speed";
constexpr const char* kRotateSpeedKey = "Camera rotate speed";

constexpr const char* kLookFromSuffix = "/aiWatchCam/lookFrom";
constexpr const char* kLookAtSuffix = "/aiWatchCam/lookAt";
constexpr enPrototypeName kWatchCam{"aiWatchCam", enLibrary::behaviours};
constexpr int kWatchCamSlot = 3;
constexpr std::uint32_t kAllHits = 0xFFFFFFFFu;

constexpr const char* kPolyCountPath = "BSP/PolyCount";
constexpr const char* kVertPathFormat = "BSP/Vert%d";
constexpr const char* kBuildThicknessPath = "BSP/PlaneThickness";
constexpr const char* kPhysicsThicknessPath = "Physics/Plane/Thickness";

constexpr float kNearestDistance = 1.0f;
constexpr float kNearestNoDrawDistance = 0.1f;
constexpr float kOneThird = 0.33333334f;
// Added to a unit normal, so a level face with normal (0, 1, 0) gives (0.1, 1, 0.1) before
// normalising and is not viewed from straight above.
constexpr geF3v kNormalTilt{0.1f, 0.0f, 0.1f};

// The export switches and the value each kind of tester gives them.
struct Switch
{
    const char* path;
    bool allPolygons; // pollutant, intersection, topology
    bool noDrawFaces;
    bool writtenForNoDraw;
};
// A false in the last column means the no-draw tester neither sets nor restores that switch, so
// its noDrawFaces value goes unused.
constexpr std::array<Switch, 5> kSwitches = {{
    {"BSP/StoreAllPolys", true, false, true},
    {"BSP/StoreNoDrawPolys", false, true, true},
    {"BSP/DiscardNoDrawPolys", false, true, true},
    {"BSP/AvoidTheBuild", true, false, false},
    {"ModelCaching/CachingDisabled", true, true, true},
}};

// A name without text counts as empty, because building a std::string from a null pointer is
// undefined.
enName suffixed(enName name, const char* suffix)
{
    const char* text = name.getText();
    return enName((std::string(text ? text : "") + suffix).c_str());
}
}

gaBSPTester::gaBSPTester(const char* className, bool noDrawFaces)
    : enAI(enName(className)), m_noDrawFaces(noDrawFaces)
{
}

std::unique_ptr<enXmlElement> gaBSPTester::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(getClassName());
    enParamNode node(element.get());
    node.setString(kTrackKey, trackName);
    node.setFloat(kDistanceKey, cameraDistance);
    node.setFloat(kTranslateSpeedKey, cameraTranslateSpeed);
    node.setFloat(kRotateSpeedKey, cameraRotateSpeed);
    return element;
}

void gaBSPTester::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    enName track;
    node.getString(kTrackKey, track);
    const char* text = track.getText();
    trackName.setFromPath(std::string(text ? text : "").c_str());
    node.getFloat(kDistanceKey, cameraDistance);
    node.getFloat(kTranslateSpeedKey, cameraTranslateSpeed);
    node.getFloat(kRotateSpeedKey, cameraRotateSpeed);
}

void gaBSPTester::update(enEntity&)
{
    if (m_firstUpdate)
    {
        for (const char* line : keyList())
            logPrintf("%s", line);
        setUp();
        analyse();
    }
    // The counter starts at 0 and must exceed 10, so keys are first read on the twelfth update.
    // After a selection key acts, the next reading comes eleven updates later. Zooming and
    // rotating wait as well, but do not restart the delay, so a held key then acts on every
    // update.
    if (m_keyCounter > kKeyDelay)
    {
        enKeyboard& keyboard = enInputDevices::instance().getKeyboard();
        readZoomAndRotateKeys(keyboard);
        if (readSelectionKeys(keyboard))
            m_keyCounter = 0;
    }
    ++m_keyCounter;
    // The no-draw tester shows its first face at once, the others a step later.
    if (hasResults() && (!m_firstUpdate || m_noDrawFaces))
    {
        aimCamera();
        draw();
    }
    m_firstUpdate = false;
}

void gaBSPTester::setUp()
{
    m_modelEntity = new enEntity;
    m_modelEntity->get3d().setModelName(trackName);
    m_modelEntity->setName(trackName);
    if (!m_noDrawFaces)
        m_modelEntity->setHitMask(kAllHits);
    writeCamera(geF3v::zero, geF3v::zero);
    // If no watch behaviour can be made, the load and the analysis still go ahead, only without
    // that camera.
    if (std::unique_ptr<enAI> watch = enPrototypeMakers::instance().makeBehaviour(kWatchCam))
        m_modelEntity->setAI(kWatchCamSlot, std::move(watch));
    loadModel();
}

void gaBSPTester::loadModel()
{
    enBroker& broker = enBroker::instance();
    // The switches only steer this one build: every later model compiles as
    // usual. An undefined switch comes back as false, which its readers take
    // alike.
    std::array<bool, kSwitches.size()> previous{};
    for (std::size_t i = 0; i < kSwitches.size(); ++i)
    {
        const Switch& s = kSwitches[i];
        if (m_noDrawFaces && !s.writtenForNoDraw)
            continue;
        previous[i] = broker.getBool(enName(s.path));
        broker.setBool(enName(s.path), m_noDrawFaces ? s.noDrawFaces : s.allPolygons);
    }
    // The build thickness has to be in place before the query below makes the model load; the
    // physics value replaces it straight afterwards.
    if (m_noDrawFaces)
        moPlaneThickness::set(broker.getFloat(enName(kBuildThicknessPath)));

    // The answer is ignored. The zero-length segment is there only to force the load now, while
    // the switches hold their temporary values.
    enCollisionServices::instance().getGeometryQuery().testSegment(geF3v::zero, geF3v::zero, m_modelEntity);

    if (m_noDrawFaces)
        moPlaneThickness::set(broker.getFloat(enName(kPhysicsThicknessPath)));
    // Skips the same switches as the first loop. Without that, a switch never saved would be
    // overwritten with the false that previous starts with.
    for (std::size_t i = 0; i < kSwitches.size(); ++i)
    {
        if (!m_noDrawFaces || kSwitches[i].writtenForNoDraw)
            broker.setBool(enName(kSwitches[i].path), previous[i]);
    }
}

std::vector<geF3v> gaBSPTester::readBspPolygons()
{
    // Held in 64 bits so that tripling cannot overflow: 800,000,000 polygons would need
    // 2,400,000,000 corners, more than a 32-bit int holds.
    const std::int64_t count = enBroker::instance().getInt(enName(kPolyCountPath));
    return readTriangles(kVertPathFormat, count * 3);
}

std::vector<geF3v> gaBSPTester::readTriangles(const char* pathFormat, std::int64_t cornerCount)
{
    enBroker& broker = enBroker::instance();
    // The cap keeps every corner number within int for the %d in the path. A zero or negative
    // count skips the loop and gives an empty list.
    const std::int64_t wanted = std::min<std::int64_t>(cornerCount, std::numeric_limits<int>::max());
    std::vector<geF3v> corners;
    std::array<geF3v, 3> triangle;
    // Stops before an incomplete triangle: a count of 8 reads corners 0 to 5 and leaves out 6 and
    // 7.
    for (std::int64_t first = 0; first + 3 <= wanted; first += 3)
    {
        for (std::size_t k = 0; k < triangle.size(); ++k)
        {
            char path[32];
            std::snprintf(path, sizeof path, pathFormat, static_cast<int>(first + static_cast<std::int64_t>(k)));
            const enName name(path);
            if (!broker.isDefined(name))
            {
                logPrintf("gaBSPTester: %s is not defined - %zu faces read\n", path, corners.size() / 3);
                return corners;
            }
            triangle[k] = broker.getVector3(name);
        }
        // Corners are added only once all three are read, so the early return above also leaves a
        // multiple of three.
        corners.insert(corners.end(), triangle.begin(), triangle.end());
    }
    return corners;
}

void gaBSPTester::readZoomAndRotateKeys(enKeyboard& keyboard)
{
    if (keyboard.isCharHeld('a'))
        cameraDistance += cameraTranslateSpeed;
    if (keyboard.isCharHeld('s'))
    {
        // Zooming in never brings the camera nearer than the floor, nor
        // pushes a nearer camera out to it.
        const float nearest = m_noDrawFaces ? kNearestNoDrawDistance : kNearestDistance;
        const float closer = cameraDistance - cameraTranslateSpeed;
        // With a floor of 1 and a speed of 0.5, a distance of 1.3 would become 0.8 and is set to
        // 1, while a distance of 0.4 stays at 0.4.
        cameraDistance = closer < nearest ? std::fmin(cameraDistance, nearest) : closer;
    }
    if (keyboard.isCharHeld('q'))
        cameraAngle += cameraRotateSpeed;
    if (keyboard.isCharHeld('w'))
        cameraAngle -= cameraRotateSpeed;
}

bool gaBSPTester::stepSelection(
    enKeyboard& keyboard, char nextKey, char previousKey, std::int32_t count, std::int32_t& index)
{
    if (count <= 0)
        return false;
    bool moved = false;
    if (keyboard.isCharPressed(nextKey))
    {
        // With three entries, next goes from 2 to 0 and previous from 0 to 2. If both keys are
        // pressed the index ends where it began, yet the result is true, as it is for a list of
        // one entry.
        index = index + 1 < count ? index + 1 : 0;
        moved = true;
    }
    if (keyboard.isCharPressed(previousKey))
    {
        index = index > 0 ? index - 1 : count - 1;
        moved = true;
    }
    return moved;
}

void gaBSPTester::orbitFace(const geF3v& p0, const geF3v& p1, const geF3v& p2)
{
    const geF3v centroid = (p0 + p1 + p2) * kOneThird;
    // The inner normalising makes the tilt weigh the same for small and large faces; the outer one
    // restores unit length.
    const geF3v n = normalised(normalised(cross(p0 - p1, p0 - p2)) + kNormalTilt);
    const geF3v e1 = normalised(p0 - p1);
    const geF3v e2 = normalised(p0 - p2);
    // Of the two edge directions ending in p0, the one that rises more becomes the side direction.
    orbit(centroid, n, e1.y > e2.y ? e1 : e2);
}

void gaBSPTester::orbit(const geF3v& target, const geF3v& n, const geF3v& s)
{
    // At angle 0 the camera lies along n from the target, and after a quarter turn along s.
    const geF3v offset = s * std::sin(cameraAngle) + n * std::cos(cameraAngle);
    writeCamera(target + offset * cameraDistance, target);
}

void gaBSPTester::writeCamera(const geF3v& from, const geF3v& at) const
{
    // The model entity carries the track's name; going by the name never
    // touches an entity a scene reset may have deleted.
    enBroker::instance().setVector3(suffixed(trackName, kLookFromSuffix), from);
    enBroker::instance().setVector3(suffixed(trackName, kLookAtSuffix), at);
}

void gaBSPTester::drawOutlinedTriangle(const geF3v& p0, const geF3v& p1, const geF3v& p2, const geF4v& colour)
{
    enDebugPrimitives& draw = enDebugPrimitives::instance();
    draw.addTriangle3d(p0, p1, p2, colour, nullptr);
    draw.addLine3d(p0, p1, colour, nullptr);
    draw.addLine3d(p1, p2, colour, nullptr);
    draw.addLine3d(p2, p0, colour, nullptr);
}
