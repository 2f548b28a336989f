#pragma once
// For the flow builder's tests: a stage of the test's own in a temporary
// working folder - the graphics root started headless with the resource
// manager, models compiled from ".gxm" sources by the model compiler, the
// surface table in the broker - on which a test writes a landscape source,
// makes the entity "landscape" and places marker lists.
#include "core/broker/enBroker.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/entities/tests/enMarkerTestTools.h"
#include "render/model/wsDxModelBounds.h"
#include "resources/managers/enModelManager.h"
#include "resources/managers/enResourceManager.h"
#include "resources/managers/tests/enResourceFixture.h"
#include "resources/source/moGxmWriter.h"
#include "resources/tests/moTestModels.h"
#include "tools/optimiser/moOptimiser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace flowTest
{
namespace fs = std::filesystem;

// Surfaces of the stage's materials and their qualities.
inline constexpr int kGravel = 0;
inline constexpr int kTarmac = 1;
inline constexpr float kGravelQuality = 0.5f;
inline constexpr float kTarmacQuality = 1.0f;

// A level rectangle of the x-z plane at height y, facing up.
struct Quad
{
    float x0, z0, x1, z1, y;
};

// A landscape source model: meshes of quads under named groups, each
// triangle of one material.
class StageModel
{
public:
    explicit StageModel(const std::string& name = "stage")
    {
        m_root->setName(name);
        moTest::addPoint(m_root->normals, 0, 1, 0);
        for (const char* material : {"ground_$surfacetype(gravel)", "road_$surfacetype(tarmac)"})
        {
            moMaterial m;
            m.name = material;
            m_root->materials.push_back(m);
        }
    }

    moModel& root() { return *m_root; }
    const std::string& name() const { return m_root->getName(); }

    moGroup* group(moNode& parent, const std::string& name)
    {
        moGroup* group = moTest::add<moGroup>(parent, name);
        group->optimisable = false;
        return group;
    }

    // One mesh of the quads, two triangles each, wound to face up.
    moMesh* quads(moNode& parent, const std::string& name, const std::vector<Quad>& quads, int material = kGravel)
    {
        const int first = static_cast<int>(m_root->Triangles.size());
        for (const Quad& q : quads)
        {
            const int v = m_root->positions.size();
            for (const geF3v& p : {geF3v(q.x0, q.y, q.z0), geF3v(q.x0, q.y, q.z1), geF3v(q.x1, q.y, q.z1),
                                   geF3v(q.x1, q.y, q.z0)})
                m_root->positions.append(p);
            for (const moTriangle& shape : {moTest::triangle(v, v + 1, v + 2), moTest::triangle(v, v + 2, v + 3)})
            {
                moTriangle t = shape;
                t.N[0] = t.N[1] = t.N[2] = 0;
                t.M = material;
                m_root->Triangles.push_back(t);
            }
        }
        moMesh* mesh = moTest::addMesh(parent, name, first, static_cast<int>(quads.size() * 2));
        mesh->optimisable = false;
        return mesh;
    }

    // Ground the land database holds (for surfaces) under "ground$landdb".
    moMesh* ground(const std::vector<Quad>& quads, int material = kGravel)
    {
        if (m_ground == nullptr)
            m_ground = group(*m_root, "ground$landdb");
        return this->quads(*m_ground, "ground" + std::to_string(m_meshes++), quads, material);
    }

    std::string bytes() const
    {
        const std::vector<std::uint8_t> written = moGxmWriter::write(*m_root, 7);
        return {written.begin(), written.end()};
    }

private:
    std::unique_ptr<moModel> m_root = std::make_unique<moModel>();
    moGroup* m_ground = nullptr;
    int m_meshes = 0;
};

class FlowStage : public resourceTest::ResourceFolder
{
protected:
    void SetUp() override
    {
        ResourceFolder::SetUp();
        enName("FlowStage"); // the name table's first use logs its allocation
        m_previousMaker = wsDxResources::installMaker(nullptr);
        enResourceManager::installInRoot();
        root().remakeResources();
        enResourceManager* resources = enResourceManager::instance();
        ASSERT_NE(resources, nullptr);
        resources->models().sources().compile = [](moModel& tree) { return moOptimiser().optimise(tree); };
        registerSurfaces();
        fs::create_directories(m_root / "datascene");
    }

    void TearDown() override
    {
        enEntityManager::instance().clear();
        enMarkerManager::instance().clear();
        wsDxResources::installMaker(m_previousMaker);
        root().remakeResources();
        ResourceFolder::TearDown();
    }

    static void registerSurfaces()
    {
        auto parser = std::make_unique<enSurfaceTypeParser>();
        parser->setSurface(kGravel, enName("$surfacetype(gravel)"), kGravelQuality, 1.0f, 0.2f, enName(), true);
        parser->setSurface(kTarmac, enName("$surfacetype(tarmac)"), kTarmacQuality, 1.0f, 0.2f, enName(), true);
        enBroker::instance().setXmlData(enName(enSurfaceTypeParser::kBrokerPath), std::move(parser));
    }

    // Writes the source as datagx/<name>.gxm, makes the entity "landscape"
    // of it and compiles it (quietly) so that a test's log holds only what
    // the builder says.
    enEntity* makeLandscape(const StageModel& model)
    {
        const std::string& name = model.name();
        writeFile("datagx/" + name + ".gxm", model.bytes());
        auto* landscape = new enEntity;
        landscape->setName(enName("landscape"));
        landscape->get3d().setModelName(enName(name.c_str()));
        enLogCapture quiet;
        EXPECT_NE(landscape->get3d().getBounds(), nullptr) << "the landscape compiles";
        return landscape;
    }

    // The flat stage: ground of gravel over (0, 0) .. (100, 60) at height 0.
    static StageModel flatStage()
    {
        StageModel model;
        model.ground({{0, 0, 100, 60, 0}});
        return model;
    }

    static void placeMarkers(const char* list, const std::vector<geF3v>& positions)
    {
        markerTest::place(list, positions);
    }

    // The race line along z = 30 from x = 10 to its goal at x = 90.
    static void placeRaceLine() { placeMarkers("RaceLine", {{10, 0, 30}, {50, 0, 30}, {90, 0, 30}}); }

    fs::path sceneFile(const std::string& name) const { return m_root / "datascene" / name; }

private:
    wsDxResources::Maker m_previousMaker;
};

// What the test printed on the standard output while it lived.
class StandardOutput
{
public:
    StandardOutput() { testing::internal::CaptureStdout(); }
    ~StandardOutput()
    {
        if (!m_taken)
            testing::internal::GetCapturedStdout();
    }
    std::string text()
    {
        std::fflush(stdout);
        m_taken = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool m_taken = false;
};
} // namespace flowTest
