#pragma once
// A stage for the BSP test behaviours: a geometry query that stands in for
// the model build (it notes the export switches it meets and exports the
// polygons they ask for, as the BSP stage would), a collision registry that
// answers triangle tests from a table, a test keyboard, a maker standing in
// for the watch camera, and a temporary working folder for "bad_tris.txt".

#include "collision/devtools/gaBSPTester.h"
#include "collision/primitives/moPlaneThickness.h"
#include "core/broker/enBroker.h"
#include "core/graphics/enCameraManager.h"
#include "core/collision/enCollisionServices.h"
#include "core/services/enInputDevices.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "core/services/tests/enTestKeyboard.h"
#include "core/tests/fileTestFolder.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/app/enPrototypeMakers.h"
#include "collision/collisionPrototypes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bspTesterFixture
{
struct Triangle
{
    geF3v a;
    geF3v b;
    geF3v c;
};

inline constexpr std::array<const char*, 5> kSwitchPaths = {"BSP/StoreAllPolys", "BSP/StoreNoDrawPolys",
    "BSP/DiscardNoDrawPolys", "BSP/AvoidTheBuild", "ModelCaching/CachingDisabled"};

// A closed tetrahedron, wound outwards, and away from it a triangle seen
// from both sides (the same corners twice, wound oppositely).
inline std::vector<Triangle> tetrahedronAndTwoSidedTriangle()
{
    const geF3v o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const geF3v p{10, 0, 0}, q{12, 0, 0}, r{10, 0, 2};
    return {{o, y, x}, {o, x, z}, {o, z, y}, {x, y, z}, {p, q, r}, {p, r, q}};
}

// Triangle a is the floor y = 0, shifted along x; b a wall x = shift
// through it between z = low and z = high: they cross in an X along that
// stretch.
inline std::vector<Triangle> crossing(float shift, float low, float high)
{
    return {{{shift - 2, 0, -1}, {shift + 2, 0, -1}, {shift, 0, 2}},
        {{shift, -1, low}, {shift, -1, high}, {shift, 2, (low + high) / 2}}};
}

// Two X-crossings, the second (index 2 and 3) deeper than the first.
inline std::vector<Triangle> twoCrossings()
{
    std::vector<Triangle> track = crossing(0.0f, -0.25f, 0.25f);
    const std::vector<Triangle> deeper = crossing(20.0f, -0.5f, 1.0f);
    track.insert(track.end(), deeper.begin(), deeper.end());
    return track;
}

inline void exportTriangles(const std::vector<Triangle>& triangles, const char* countPath, const char* format,
    bool countCorners)
{
    enBroker& broker = enBroker::instance();
    const int count = static_cast<int>(triangles.size());
    broker.setInt(enName(countPath), countCorners ? 3 * count : count);
    int corner = 0;
    for (const Triangle& t : triangles)
        for (const geF3v& p : {t.a, t.b, t.c})
        {
            char path[32];
            std::snprintf(path, sizeof path, format, corner++);
            broker.setVector3(enName(path), p);
        }
}

// The model build a tester forces: it notes what it meets and exports.
class ExportingQuery : public enGeometryQuery
{
public:
    std::vector<Triangle> polygons;
    std::vector<Triangle> noDrawFaces;
    bool exports = true; // false leaves the broker as the test filled it

    int calls = 0;
    enEntity* entity = nullptr;
    geF3v from{1, 1, 1};
    geF3v to{1, 1, 1};
    std::map<std::string, bool> switchesSeen;
    float thicknessSeen = -1.0f;

    void testSegment(const geF3v& start, const geF3v& end, enEntity* model) override
    {
        ++calls;
        from = start;
        to = end;
        entity = model;
        enBroker& broker = enBroker::instance();
        for (const char* path : kSwitchPaths)
            switchesSeen[path] = broker.getBool(enName(path));
        thicknessSeen = moPlaneThickness::get();
        if (!exports)
            return;
        if (switchesSeen["BSP/StoreAllPolys"])
            exportTriangles(polygons, "BSP/PolyCount", "BSP/Vert%d", false);
        if (switchesSeen["BSP/StoreNoDrawPolys"])
            exportTriangles(noDrawFaces, "BSP/NoDrawVertSize", "BSP/NoDrawVert%d", true);
    }
};

// Triangle tests answered by the first corner's x.
class TableRegistry : public enCollisionRegistry
{
public:
    struct Answer
    {
        float x;
        float area;
        float depth;
        bool solidAgain = true; // the answer of every later test
    };
    std::vector<Answer> answers;
    std::map<float, int> tests;
    enEntity* entity = nullptr;

    bool testTriangle(const geF3v& a, const geF3v&, const geF3v&, float& area, float& depth, enEntity* model) override
    {
        entity = model;
        const int earlier = tests[a.x]++;
        for (const Answer& answer : answers)
            if (answer.x == a.x)
            {
                area = answer.area;
                depth = answer.depth;
                return earlier == 0 || answer.solidAgain;
            }
        return false;
    }
};

inline std::unique_ptr<enAI> makeWatchStandIn(std::string_view name)
{
    return name == "aiWatchCam" ? std::make_unique<enAI>(enName("aiWatchCam")) : nullptr;
}

class BSPTesterTest : public fileTest::TempFolder
{
protected:
    static constexpr const char* kTrack = "DataGX\\Tracks\\Test.gxm";
    static constexpr const char* kTrackName = "tracks\\test";

    void SetUp() override
    {
        TempFolder::SetUp();
        resetWorld();
        enCollisionServices::instance().installGeometryQuery(&query);
        enCollisionServices::instance().installRegistry(&registry);
        enInputDevices::instance().setKeyboard(&keys);
        installCollisionPrototypes();
        enPrototypeMakers::instance().install(enLibrary::behaviours, &makeWatchStandIn, nullptr);
    }
    void TearDown() override
    {
        resetWorld();
        enInputDevices::instance().reset();
        enPrototypeMakers::instance().reset();
        TempFolder::TearDown();
    }

    static void resetWorld()
    {
        enEntityManager::instance().clear();
        enEntityManager::instance().getSorter().setDirty();
        enEntityManager::instance().tick();
        enCameraManager::instance().reset();
        enCollisionServices::instance().restoreDefaults();
        enBroker::instance().clear();
        enDebugPrimitives::instance().clear();
        moPlaneThickness::set(moPlaneThickness::kInitial);
    }

    // A tester of the named class made by the collision library's maker and
    // read from parameters, in slot 0 of a holder entity.
    gaBSPTester* makeByName(
        const char* className, float distance = 20.0f, float translateSpeed = 1.0f, float rotateSpeed = 0.25f)
    {
        enXmlElement params{enName(className)};
        enParamNode node(&params);
        node.setString("Track", enName(kTrack));
        node.setFloat("Camera distance", distance);
        node.setFloat("Camera translate speed", translateSpeed);
        node.setFloat("Camera rotate speed", rotateSpeed);
        std::unique_ptr<enAI> made = enPrototypeMakers::instance().makeBehaviour({className, enLibrary::collision});
        if (!made)
            return nullptr;
        std::unique_ptr<enAI> tester = made->create();
        tester->readParams(nullptr, params);
        auto* kept = dynamic_cast<gaBSPTester*>(tester.get());
        holder = new enEntity;
        holder->setAI(0, std::move(tester));
        return kept;
    }

    template <class Tester>
    Tester* make(float distance = 20.0f, float translateSpeed = 1.0f, float rotateSpeed = 0.25f)
    {
        return dynamic_cast<Tester*>(makeByName(Tester::kClassName, distance, translateSpeed, rotateSpeed));
    }

    void step(int updates = 1)
    {
        for (int i = 0; i < updates; ++i)
        {
            enDebugPrimitives::instance().clear();
            holder->getAI(0)->update(*holder);
        }
    }

    // Steps past the first update and the key delay, so keys are read next.
    void stepToKeys() { step(gaBSPTester::kKeyDelay + 1); }

    static geF3v lookFrom() { return enBroker::instance().getVector3(enName("tracks\\test/aiWatchCam/lookFrom")); }
    static geF3v lookAt() { return enBroker::instance().getVector3(enName("tracks\\test/aiWatchCam/lookAt")); }

    ExportingQuery query;
    TableRegistry registry;
    enTestKeyboard keys;
    enEntity* holder = nullptr;
};
}
