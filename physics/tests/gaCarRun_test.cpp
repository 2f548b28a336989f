// A whole car under the physics manager: the default set dropped onto a
// flat floor that only its wheels' rays meet.

#include "core/enSurfaceTypeParser.h"
#include "framework/enEntity.h"
#include "physics/gaCarModel.h"
#include "physics/gaPhysicsManager.h"
#include "physics/gaTyreParamBroker.h"
#include "physics/gaVehicleParamBroker.h"
#include "physics/tests/gaCarTest.h"

#include <cmath>
#include <string>

namespace
{
class gaCarRunTest : public gaCarTest
{
protected:
    void SetUp() override
    {
        gaCarTest::SetUp();
        gaVehicleModel::install(&gaCarModel::instance());
    }
    void TearDown() override
    {
        manager.reset();
        gaVehicleModel::install(nullptr);
        gaCarTest::TearDown();
    }

    static enEntity* makeEntity(const std::string& name)
    {
        auto* entity = new enEntity;
        entity->setName(enName(name.c_str()));
        return entity;
    }

    // The scene of one default car, its centre of mass at the height, and
    // the five surfaces with their default tyre sets.
    gaCar& startScene(float height)
    {
        auto parser = std::make_unique<enSurfaceTypeParser>();
        int index = 0;
        for (const char* surface : {"tarmac", "grass", "gravel", "harddirt", "mud"})
        {
            const std::string tag = std::string("$surfacetype(") + surface + ")";
            parser->setSurface(index++, enName(tag.c_str()), 1, 1, 0.2f, enName(), true);
            gaTyreParamBroker().write((std::string(surface) + "0").c_str(), gaTyreParams::makeDefault());
        }
        enBroker::instance().setXmlData(enName(enSurfaceTypeParser::kBrokerPath), std::move(parser));

        enBroker::instance().setInt(enName("Race/NumCars"), 1);
        enBroker::instance().setInt(enName("Race/Car0/PlayerType"), 1);
        gaVehicleParamBroker().writeCar(0, defaultSet());
        geF44m start = geF44m::identity;
        start.setPosition({0.0f, height, 0.0f});
        enBroker::instance().setMatrix(enName("Race/Car0/Transform"), start);
        makeEntity("landscape");
        makeEntity("Car0");
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
            makeEntity("Car0/Wheel" + std::to_string(w));
        host = makeEntity(gaPhysicsManager::kClassName);
        manager = std::make_unique<gaPhysicsManager>();
        manager->start(*host);
        EXPECT_EQ(manager->vehicles().size(), 1u);
        return dynamic_cast<gaCar&>(*manager->vehicles().front());
    }

    enEntity* host = nullptr;
    std::unique_ptr<gaPhysicsManager> manager;
};

TEST_F(gaCarRunTest, ADefaultCarDroppedOnAFloorSettlesOnItsSuspensionAndStays)
{
    // The rims' bottoms 0.37 m above the floor.
    gaCar& car = startScene(1.0f);
    ASSERT_EQ(gaTyreTable::instance().typeCount(), 1);
    const gaRigidBody& body = car.body();
    float lowest = body.position.y;
    for (int update = 0; update < 150; ++update)
    {
        manager->update(*host);
        lowest = std::min(lowest, body.position.y);
        ASSERT_TRUE(std::isfinite(body.position.y) && std::isfinite(body.orientation.w)) << "update " << update;
    }
    EXPECT_LT(lowest, 0.63f) << "it fell onto its wheels and sprang back";
    const geF3v settled = body.position;
    for (int update = 0; update < 60; ++update)
        manager->update(*host);

    // The springs carry the body with the wheels just touching the floor.
    EXPECT_NEAR(body.position.y, 0.63f, 0.01f);
    EXPECT_NEAR(body.position.y, settled.y, 1e-3f) << "it stays";
    // The front wheels' camber gives aligning moments whose force does not
    // cancel: a push of about 1 N on free-rolling wheels, a creep of a few
    // centimetres over these seven seconds, and no more.
    EXPECT_LT(std::hypot(body.position.x, body.position.z), 0.05f) << "no drift";
    EXPECT_NEAR(body.worldYAxis.y, 1.0f, 1e-4f) << "level";
    EXPECT_LT(body.velocity.length(), 0.01f);
    EXPECT_FALSE(body.disabled) << "without a body contact it is never clamped";
    EXPECT_EQ(car.contact, nullptr);
    for (const gaVehicleWheel& w : car.wheelSet())
    {
        EXPECT_TRUE(w.reachesGround());
        EXPECT_NEAR(w.load, 9.81f * (w.sprungShare + w.unsprungMass), 150.0f);
        EXPECT_TRUE(std::isfinite(w.spinRate));
    }
}
} // namespace
