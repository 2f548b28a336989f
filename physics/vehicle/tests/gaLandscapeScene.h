#pragma once
// Default-set cars on a landscape of their own, through the working
// collision world: compiled models made by hand as the model compiler
// makes them. The landscape has a BSP tree built from its triangles and a
// land database: tarmac ground, a gravel ramp (up, a flat top, down) and a
// tarmac wall across a second lane. The car's model brings the hull of the
// default car's box; the wheels' model a cylinder of the default wheel.
// Cars and wheels follow their bodies through the physics transforms, as in
// a race; the manager is the first behaviour of "gaPhysicsManager" and one
// update is one entity tick. Built on an empty broker and entity manager
// with a fresh tyre table; needs no test framework.

#include "collision/bsp/moBspBuilder.h"
#include "collision/bsp/moBspSplitNode.h"
#include "collision/hulls/moConvexHullBuilder.h"
#include "collision/testers/moWorkPools.h"
#include "collision/world/enCollisionWorld.h"
#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/collision/enSurfaceCache.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicle/gaCarModel.h"
#include "physics/vehicledata/gaTyreParamBroker.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"
#include "render/frame/wsDxResources.h"
#include "render/model/wsDxModel.h"
#include "render/queries/wsDxGroundSource.h"
#include "render/queries/wsDxModelCollisionSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Where the landscape's parts lie (m). Nothing sits on a round coordinate:
// the walls keep clear of the planes the tree builder may split on.
struct gaLandscapeLayout
{
    static constexpr float kGroundLow = -60.3f, kGroundHigh = 160.3f; // x and z
    // The ramp: x in [-4.7, 4.7], rising from z 20.3 to 35.3, flat to 55.3,
    // down to 70.3.
    static constexpr float kRampHalfWidth = 4.7f;
    static constexpr std::array<float, 4> kRampZ{20.3f, 35.3f, 55.3f, 70.3f};
    static constexpr float kRampHeight = 1.5f;
    // The wall: x in [10.3, 40.3], z in [50.3, 51.3], 2 m high.
    static constexpr float kWallX0 = 10.3f, kWallX1 = 40.3f;
    static constexpr float kWallZ0 = 50.3f, kWallZ1 = 51.3f;
    static constexpr float kWallHeight = 2.0f;
};

class gaLandscapeScene
{
public:
    static constexpr float kRestHeight = 0.63f; // m, the default set's centre of mass on its springs
    static constexpr std::int32_t kTarmac = 0;
    static constexpr std::int32_t kGravel = 2;
    static constexpr std::int32_t kMetal = 5;
    static constexpr std::int32_t kRubber = 6;

    // A car's start: where its centre of mass stands and its heading
    // (radians about y; 0 faces +z).
    struct Start
    {
        geF3v position;
        float heading = 0.0f;
    };

    // The model builds and drives the cars: the game's own unless a test
    // watches through one of its own.
    // The wall stands wallHeight high (m): the layout's 2 m unless a test
    // wants a lower one, as a roadside wall is.
    explicit gaLandscapeScene(const std::vector<Start>& starts, float maxClampTime = 1.0f,
                              gaVehicleModel* model = &gaCarModel::instance(),
                              float wallHeight = gaLandscapeLayout::kWallHeight)
        : m_world(&m_source), m_wallHeight(wallHeight)
    {
        registerSurfaces();
        buildModels();
        m_previousGround = enSurfaceCache::instance().installGroundSource(&m_ground);
        enCollisionServices::instance().installRegistry(&m_world);
        gaVehicleModel::install(model);

        enBroker& broker = enBroker::instance();
        broker.setFloat(enName("Physics/RigidBody/MaxClampTime"), maxClampTime);
        broker.setInt(enName("Race/NumCars"), static_cast<std::int32_t>(starts.size()));
        makeEntity("landscape", "gaLandscape", false);
        for (std::size_t i = 0; i < starts.size(); ++i)
        {
            const std::string car = "Car" + std::to_string(i);
            broker.setInt(enName(("Race/" + car + "/PlayerType").c_str()), 1);
            gaVehicleParamBroker().writeCar(static_cast<std::int32_t>(i), gaVehicleDescription::makeDefault("car"));
            geF44m start = geF44m::identity;
            start.setRotation(geF3v::unitY, starts[i].heading);
            start.setPosition(starts[i].position);
            broker.setMatrix(enName(("Race/" + car + "/Transform").c_str()), start);
            makeEntity(car, "gaCarBody", true);
            for (int w = 0; w < gaVehicle::kWheelCount; ++w)
                makeEntity(car + "/Wheel" + std::to_string(w), "gaCarWheel", true);
        }
        enEntityManager::instance().tick(); // all of them on the tick lists
        m_host = makeEntity(gaPhysicsManager::kClassName, nullptr, false);
        m_host->setTickPriority(enEntity::kHighestPriority); // before the entities that follow it
        m_host->setAI(0, std::make_unique<gaPhysicsManager>());
    }
    ~gaLandscapeScene()
    {
        enEntityManager::instance().clear();
        gaVehicleModel::install(nullptr);
        enCollisionServices::instance().restoreDefaults();
        enSurfaceCache::instance().installGroundSource(m_previousGround);
        moWorkPools::instance().recycleAll();
    }
    gaLandscapeScene(const gaLandscapeScene&) = delete;
    gaLandscapeScene& operator=(const gaLandscapeScene&) = delete;

    // One game step: the manager first, then the entities follow their bodies.
    void update() { enEntityManager::instance().tick(); }

    gaPhysicsManager& manager() { return *static_cast<gaPhysicsManager*>(m_host->getAI(0)); }
    int carCount() { return static_cast<int>(manager().vehicles().size()); }
    // Null when the car was not built.
    gaCar* car(int index)
    {
        if (index < 0 || index >= carCount())
            return nullptr;
        return dynamic_cast<gaCar*>(manager().vehicles()[static_cast<std::size_t>(index)].get());
    }
    // The car's controller, as its driver writes it.
    static void drive(gaCar& car, float accelerator, float brake, float steering)
    {
        enController_Car& c = car.controls().controller();
        c.accelerator = accelerator;
        c.brake = brake;
        c.steering = steering;
        c.handbrake = 0.0f;
    }

    // The default car's box in its model space: the model origin lies at the
    // wheel centres' height, the centre of gravity 0.25 m above it; the
    // floor pan 0.1 m below the origin, the roof 1.5 m above the floor.
    static geF3v carBoxLow()
    {
        const gaVehicleDimensions d = gaVehicleDescription::makeDefault("").dimensions;
        return {-d.Width * 0.5f, -0.1f, -d.Length * 0.5f};
    }
    static geF3v carBoxHigh()
    {
        const gaVehicleDimensions d = gaVehicleDescription::makeDefault("").dimensions;
        return {d.Width * 0.5f, d.Height - 0.1f, d.Length * 0.5f};
    }

    enCollisionWorld& world() { return m_world; }

    // A model of one box hull, for a free body's entity to name: the same
    // hull the model compiler makes of a box.
    void addBoxModel(enName name, const geF3v& low, const geF3v& high)
    {
        auto model = std::make_unique<wsDxModel>();
        model->collision = std::make_unique<wsDxModelCollision>();
        model->collision->hulls = boxHull(low, high, name.getText());
        m_models.models[name.getId()] = std::move(model);
    }

private:
    class Models : public wsDxResources
    {
    public:
        wsDxModel* getModel(enName name) override
        {
            const auto found = models.find(name.getId());
            return found != models.end() ? found->second.get() : nullptr;
        }
        const enImageBankData* getImageBank(enName) override { return nullptr; }
        wsDxTexture* getTexture(std::uint32_t) override { return nullptr; }
        void preloadEntities() override {}
        void loadSceneHints(enName) override {}
        void flush() override {}

        std::map<std::int32_t, std::unique_ptr<wsDxModel>> models;
    };

    // One quad, wound so that (b - a) × (c - a) faces out of the solid.
    struct Quad
    {
        geF3v a, b, c, d;
        const char* material;
    };

    static enEntity* makeEntity(const std::string& name, const char* model, bool follows)
    {
        auto* entity = new enEntity;
        entity->setName(enName(name.c_str()));
        if (model != nullptr)
            entity->get3d().setModelName(enName(model));
        if (follows)
            entity->setAI(0, std::make_unique<AISimulateeTransform>());
        return entity;
    }

    // Ground and ramp tyres for every surface; metal bodies and rubber wheels.
    static void registerSurfaces()
    {
        auto parser = std::make_unique<enSurfaceTypeParser>();
        std::int32_t index = 0;
        for (const char* surface : {"tarmac", "grass", "gravel", "harddirt", "mud"})
        {
            const std::string tag = std::string("$surfacetype(") + surface + ")";
            parser->setSurface(index++, enName(tag.c_str()), 1.0f, 1.0f, 0.2f, enName(), true);
            gaTyreParamBroker().write((std::string(surface) + "0").c_str(), gaTyreParams::makeDefault());
        }
        parser->setSurface(kMetal, enName("$surfacetype(metal)"), 1.0f, 0.5f, 0.1f, enName(), true);
        parser->setSurface(kRubber, enName("$surfacetype(rubber)"), 1.0f, 1.0f, 0.3f, enName(), true);
        enBroker::instance().setXmlData(enName(enSurfaceTypeParser::kBrokerPath), std::move(parser));
    }

    std::vector<Quad> landscapeQuads() const
    {
        using L = gaLandscapeLayout;
        constexpr const char* kGround = "gaLandscape_$surfacetype(tarmac)";
        constexpr const char* kRamp = "gaLandscape_$surfacetype(gravel)";
        const float lo = L::kGroundLow, hi = L::kGroundHigh;
        const float rx = L::kRampHalfWidth, h = L::kRampHeight, wh = m_wallHeight;
        const auto& z = L::kRampZ;
        std::vector<Quad> quads;
        // The ground around the ramp's and the wall's footprints.
        auto ground = [&](float x0, float x1, float z0, float z1) {
            quads.push_back({{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, kGround});
        };
        ground(lo, -rx, lo, hi);
        ground(rx, L::kWallX0, lo, hi);
        ground(L::kWallX1, hi, lo, hi);
        ground(-rx, rx, lo, z[0]);
        ground(-rx, rx, z[3], hi);
        ground(L::kWallX0, L::kWallX1, lo, L::kWallZ0);
        ground(L::kWallX0, L::kWallX1, L::kWallZ1, hi);
        // The ramp: up, top, down and its two sides.
        quads.push_back({{-rx, 0, z[0]}, {-rx, h, z[1]}, {rx, h, z[1]}, {rx, 0, z[0]}, kRamp});
        quads.push_back({{-rx, h, z[1]}, {-rx, h, z[2]}, {rx, h, z[2]}, {rx, h, z[1]}, kRamp});
        quads.push_back({{-rx, h, z[2]}, {-rx, 0, z[3]}, {rx, 0, z[3]}, {rx, h, z[2]}, kRamp});
        for (const float x : {-rx, rx})
        {
            const float s = x < 0 ? 1.0f : -1.0f; // winding flips with the side
            const geF3v p0{x, 0, z[0]}, p1{x, h, z[1]}, p2{x, h, z[2]}, p3{x, 0, z[3]};
            if (s > 0)
                quads.push_back({p0, p3, p2, p1, kRamp});
            else
                quads.push_back({p0, p1, p2, p3, kRamp});
        }
        // The wall: top and four sides.
        const float x0 = L::kWallX0, x1 = L::kWallX1, z0 = L::kWallZ0, z1 = L::kWallZ1;
        quads.push_back({{x0, wh, z0}, {x0, wh, z1}, {x1, wh, z1}, {x1, wh, z0}, kGround});
        quads.push_back({{x0, 0, z0}, {x0, wh, z0}, {x1, wh, z0}, {x1, 0, z0}, kGround}); // faces -z
        quads.push_back({{x1, 0, z1}, {x1, wh, z1}, {x0, wh, z1}, {x0, 0, z1}, kGround}); // faces +z
        quads.push_back({{x0, 0, z1}, {x0, wh, z1}, {x0, wh, z0}, {x0, 0, z0}, kGround}); // faces -x
        quads.push_back({{x1, 0, z0}, {x1, wh, z0}, {x1, wh, z1}, {x1, 0, z1}, kGround}); // faces +x
        return quads;
    }

    void buildModels()
    {
        using L = gaLandscapeLayout;
        auto landscape = std::make_unique<wsDxModel>();
        auto land = std::make_unique<moLandDatabase>();
        land->reset({L::kGroundLow, 0.0f, L::kGroundLow}, {L::kGroundHigh, std::max(m_wallHeight, L::kRampHeight), L::kGroundHigh});
        moBspBuilder builder;
        builder.readSettings();
        for (const Quad& q : landscapeQuads())
        {
            for (const std::array<geF3v, 3>& t : {std::array{q.a, q.b, q.c}, std::array{q.a, q.c, q.d}})
            {
                builder.addTriangle(t[0], t[1], t[2]);
                // The ground the wheels search: what faces up.
                if (cross(t[1] - t[0], t[2] - t[0]).y > 0.0f)
                    land->addTriangle(t[0], t[1], t[2], enName(q.material));
            }
        }
        land->compactCells();
        moBspFaceTable faces;
        builder.build(false, faces);
        landscape->collision = std::make_unique<wsDxModelCollision>();
        landscape->collision->bspTree = std::make_unique<moBspSplitNode>(builder);
        landscape->landDatabase = std::move(land);
        m_models.models[enName("gaLandscape").getId()] = std::move(landscape);

        addBoxModel(enName("gaCarBody"), carBoxLow(), carBoxHigh());

        auto wheel = std::make_unique<wsDxModel>();
        wheel->collision = std::make_unique<wsDxModelCollision>();
        wheel->collision->cylinder = std::make_unique<moCylinderTemplate>();
        wheel->collision->cylinder->radius = gaVehicleDescription::makeDefault("").dimensions.WheelRadiusFront;
        wheel->collision->cylinder->length = kWheelWidth;
        m_models.models[enName("gaCarWheel").getId()] = std::move(wheel);
    }

    static std::unique_ptr<moCollisionHulls> boxHull(const geF3v& low, const geF3v& high, const char* name)
    {
        moConvexHullBuilder hull;
        hull.setPointCount(8);
        for (int corner = 0; corner < 8; ++corner)
            hull.setPoint(corner, {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z});
        hull.build(name);
        return hull.takeResult();
    }

    static constexpr float kWheelWidth = 0.25f; // m

    Models m_models;
    wsDxModelCollisionSource m_source{[this]() -> wsDxResources* { return &m_models; }};
    wsDxGroundSource m_ground{&m_models};
    enCollisionWorld m_world;
    enGroundSource* m_previousGround = nullptr;
    float m_wallHeight = gaLandscapeLayout::kWallHeight;
    enEntity* m_host = nullptr;
};
