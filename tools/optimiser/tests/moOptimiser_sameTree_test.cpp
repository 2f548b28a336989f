// The fast plane search against the plain scan it replaced: every model of
// the table compiles to the same ".dx" bytes with either.

#include "collision/tests/moBspReferenceSplitter.h"
#include "collision/hulls/moHullKernel.h"
#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"
#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "resources/caches/wsDxModelWriter.h"
#include "resources/tests/moTestModels.h"
#include "tools/optimiser/moOptimiser.h"
#include "tools/optimiser/tests/moTerrainModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
void resetState()
{
    enBroker::instance().clear();
    moPlaneThickness::set(moPlaneThickness::kInitial);
    moHullKernel::setThickness(moHullKernel::kInitialThickness);
    moBspBuildNode::setAxisSplitDepth(moBspBuildNode::kInitialAxisSplitDepth);
    moWorkPools::instance().segments.recycleAll();
    moWorkPools::instance().points.recycleAll();
}

// Hand-made collision models: each quad two triangles of its own corners.
class HandModel
{
public:
    explicit HandModel(const char* meshName) : m_meshName(meshName) { m_model->setName("hand"); }

    void triangle(const geF3v& a, const geF3v& b, const geF3v& c)
    {
        const std::int32_t first = m_model->positions.size();
        for (const geF3v& p : {a, b, c})
            m_model->positions.append(p);
        m_model->Triangles.push_back(moTest::triangle(first, first + 1, first + 2));
    }

    void quad(const geF3v& a, const geF3v& b, const geF3v& c, const geF3v& d)
    {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // An axis-aligned box with outward faces.
    void box(const geF3v& lo, const geF3v& hi)
    {
        const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
        quad({x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0});
        quad({x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1});
        quad({x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0});
        quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
        quad({x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1});
        quad({x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {x1, y0, z0});
    }

    std::unique_ptr<moModel> take()
    {
        moTest::addMesh(*m_model, m_meshName, 0, static_cast<int>(m_model->Triangles.size()));
        return std::move(m_model);
    }

private:
    std::string m_meshName;
    std::unique_ptr<moModel> m_model = std::make_unique<moModel>();
};

// The demo's ground (grass with a road lifted on it) and car (body and
// cabin), as collision models.
std::unique_ptr<moModel> demoGround()
{
    HandModel m("ground$bsp$landdb");
    m.quad({-60, 0, 200}, {60, 0, 200}, {60, 0, -20}, {-60, 0, -20});
    m.quad({-4, 0.02f, 200}, {4, 0.02f, 200}, {4, 0.02f, -20}, {-4, 0.02f, -20});
    return m.take();
}

std::unique_ptr<moModel> demoCar()
{
    HandModel m("car$bsp");
    m.box({-1.0f, 0.3f, 0.0f}, {1.0f, 1.0f, 4.2f});
    m.box({-0.8f, 1.0f, 1.2f}, {0.8f, 1.6f, 3.0f});
    return m.take();
}

// Two rooms sharing a wall: its faces lie back to back in one plane.
std::unique_ptr<moModel> backToBack()
{
    HandModel m("rooms$bsp");
    m.box({-20, 0, 0}, {0, 3, 10});
    m.box({0, 0, 0}, {20, 3, 10});
    m.box({-20, 0, 20}, {0, 3, 30});
    return m.take();
}

// Boxes with walls on the round coordinates the axis planes fall on, and
// slivers and repeated corners among them.
std::unique_ptr<moModel> wallsAndSlivers()
{
    HandModel m("walls$bsp");
    m.box({-40, 0, -10}, {0, 5, -2});
    m.box({10, 0, -10}, {40, 5, 10});
    m.box({-40, 0, 2}, {-20, 5, 10});
    m.triangle({0, 1, 0}, {5, 1, 0}, {10, 1.00001f, 0});
    m.triangle({3, 2, 3}, {3, 2, 3}, {4, 2, 3});
    m.box({-15, 0, 0}, {-5, 5, 10});
    m.triangle({-3, 0, 0}, {-3, 0, 0.00002f}, {-2, 0, 0});
    return m.take();
}

// A row of thin fins, each two faces back to back: no face plane is a
// candidate, so edge planes split them.
std::unique_ptr<moModel> noFacePlaneQualifies()
{
    HandModel m("fins$bsp");
    for (int i = 0; i < 12; ++i)
    {
        const float x = static_cast<float>(i) * 3.0f;
        m.quad({x, 0, 0}, {x, 4, 0}, {x, 4, 6}, {x, 0, 6});
        m.quad({x, 0, 6}, {x, 4, 6}, {x, 4, 0}, {x, 0, 0});
    }
    return m.take();
}

std::vector<std::uint8_t> compile(const std::function<std::unique_ptr<moModel>()>& make, bool reference)
{
    resetState();
    std::unique_ptr<moModel> source = make();
    std::optional<moBspReferenceSplitter::Scope> scope;
    if (reference)
        scope.emplace();
    enLogCapture quiet;
    const std::unique_ptr<wsDxModel> compiled = moOptimiser().optimise(*source);
    EXPECT_NE(compiled, nullptr);
    if (!compiled)
        return {};
    const wsDxModelWriter writer([](std::uint32_t) { return enName("ground.tga"); });
    return writer.encode(*compiled);
}
} // namespace

TEST(moOptimiserSameTree, EveryModelCompilesToTheSameBytesAsWithThePlainScan)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<moModel>()> make;
    } cases[] = {
        // Small: the plain scan is quadratic, and slow in the sanitized build.
        {"terrain of 200 triangles, seed 1", [] { return moTerrainModel::make(200, 1, 8); }},
        {"terrain of 400 triangles, seed 2", [] { return moTerrainModel::make(400, 2, 12); }},
        {"terrain of 800 triangles, seed 3", [] { return moTerrainModel::make(800, 3, 16); }},
        {"the demo ground", demoGround},
        {"the demo car", demoCar},
        {"coplanar faces back to back", backToBack},
        {"walls on round coordinates, slivers", wallsAndSlivers},
        {"no face plane qualifies", noFacePlaneQualifies},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> before = compile(c.make, true);
        const std::vector<std::uint8_t> after = compile(c.make, false);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(after.size(), before.size());
        EXPECT_TRUE(after == before) << "the .dx differs";
    }
    resetState();
}
