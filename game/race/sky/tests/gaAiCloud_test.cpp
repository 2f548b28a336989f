// The sky's cloud layers: the cloud set from race to race and in a replay,
// the view range and fog the dome sets, which layers show, the rotation and
// the layer kept around the camera; a renderer double keeps the view range.
#include "game/race/sky/gaAiCloudScroller.h"
#include "game/race/sky/gaAiCloudSetUp.h"

#include "core/broker/enParamNode.h"
#include "core/graphics/enCameraManager.h"
#include "core/graphics/enHardwareServices.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "game/race/tests/gaRaceTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Stands in for the renderer: it keeps the last view range it was given, fills in a far distance
// for it and counts the calls, so tests can see what the dome sent and how often.
class gaCloudTestRenderer : public enHardware
{
public:
    // Far distance by view-range mode. The three values differ, so a layer's scale shows which
    // mode was in force.
    static constexpr float kFarByMode[3] = {300.0f, 400.0f, 500.0f};

    void setViewRange(const enViewRange& range) override
    {
        m_range = range;
        // Replaces whatever distance the caller passed, as the layer's update reads the distance
        // back from here. A mode outside 0 to 2 gives 0 instead of reading past the table.
        m_range.farDistance = range.mode >= 0 && range.mode < 3 ? kFarByMode[range.mode] : 0.0f;
        ++sets;
    }
    const enViewRange* getViewRange() override { return &m_range; }
    const enViewRange& range() const { return m_range; }

    int sets = 0;

private:
    enViewRange m_range;
};
}

// Hatches layers into the race fixture's world with the renderer double installed. m_layers keeps
// plain pointers in hatching order, so an index is the layer number only when layers are hatched
// from 0 upwards.
class gaAiCloudTest : public gaRaceTest
{
protected:
    void SetUp() override
    {
        gaRaceTest::SetUp();
        enHardwareServices::instance().install(&renderer, nullptr);
    }

    // A layer as an egg hatches it: parameters read (which starts it), then
    // put into its slot (which starts it again).
    gaAiCloudSetUp& hatchLayer(std::int32_t layer, std::int32_t speedType = 0, float maxRate = 0.08f)
    {
        enXmlElement params{enName(gaAiCloudSetUp::kClassName)};
        enParamNode node(&params);
        node.setInt("Layer No", layer);
        node.setInt("Cloud Speed Type 0 - 4", speedType);
        node.setFloat("Max Rotational speed", maxRate);
        node.setFloat("Set Sky Bottom Height", -100.0f);
        auto* entity = new enEntity;
        auto behaviour = std::make_unique<gaAiCloudSetUp>();
        // Taken before the move below: moving the unique_ptr hands over ownership but leaves the
        // object where it is, so the reference stays good while the entity holds the behaviour.
        gaAiCloudSetUp& made = *behaviour;
        behaviour->readParams(entity, params);
        entity->setAI(0, std::move(behaviour));
        m_layers.push_back(entity);
        return made;
    }
    const en3d& layerPart(std::size_t index) const { return m_layers[index]->get3d(); }
    std::string layerModel(std::size_t index) const { return layerPart(index).getModelName().toPath().getText(); }
    static std::string cloudModel(const char* format, int n)
    {
        char text[64];
        std::snprintf(text, sizeof(text), format, n, n);
        enName name;
        name.setFromPath(text);
        // Sends the expected text through enName as chooseModel does, so both sides of a
        // comparison have been converted the same way.
        return name.toPath().getText();
    }
    // A race: its two layers hatched, one tick, then the scene cleared.
    void runTwoLayerRace()
    {
        // The dome goes first, because layer 1 takes its set from the "CloudNumberUsed" that the
        // dome writes.
        hatchLayer(0);
        hatchLayer(1);
        manager.tick();
    }
    void endRace()
    {
        resetWorld();
        // Installed again after the reset, so the next race's dome reports to this same double.
        enHardwareServices::instance().install(&renderer, nullptr);
        m_layers.clear();
    }
    std::int32_t brokerInt(const char* key) { return broker.getInt(enName(key)); }

    gaCloudTestRenderer renderer;
    std::vector<enEntity*> m_layers;
};

// Starts at set 4 and lets each race hand its successor to the next through the broker: 4, 5, then
// back to 0 and on to 1. As every layer starts twice, it also shows that a second start does not
// skip a set.
TEST_F(gaAiCloudTest, TwoRacesWithTwoLayersUseConsecutiveSetsAndSetFiveWrapsToZero)
{
    broker.setInt(enName("CloudNumber"), 4);
    for (int expected : {4, 5, 0, 1})
    {
        SCOPED_TRACE(expected);
        runTwoLayerRace();
        EXPECT_EQ(brokerInt("CloudNumberUsed"), expected);
        EXPECT_EQ(layerModel(0), cloudModel("Misc/Sky/cloud%d/clouds%d", expected));
        EXPECT_EQ(layerModel(1), cloudModel("Misc/Sky/cloud%d/layer%d", expected));
        // Written by layer 1, not by the dome; a race with the dome alone would leave the number
        // where it was.
        EXPECT_EQ(brokerInt("CloudNumber"), expected == 5 ? 0 : expected + 1);
        endRace();
    }
}

// Races with set 3, changes the next number to 1, then plays back. Set 3 must return, which proves
// that the saved replay number is read and not "CloudNumber".
TEST_F(gaAiCloudTest, AReplayShowsTheCloudsAndFogOfTheRaceItReplays)
{
    broker.setInt(enName("CloudNumber"), 3);
    runTwoLayerRace();
    // A copy, since the replay's dome overwrites the range held by the renderer.
    const enViewRange raced = renderer.range();
    endRace();
    broker.setInt(enName("CloudNumber"), 1); // moved on meanwhile
    broker.setBool(enName("Race/PlaybackReplay"), true);
    runTwoLayerRace();
    EXPECT_EQ(brokerInt("CloudNumberUsed"), 3);
    EXPECT_EQ(layerModel(0), cloudModel("Misc/Sky/cloud%d/clouds%d", 3));
    EXPECT_EQ(layerModel(1), cloudModel("Misc/Sky/cloud%d/layer%d", 3));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(renderer.range().fogColour[c], raced.fogColour[c]);
}

// Runs the dome through each view distance, including an undefined one and values out of range,
// which must all end up as mode 1.
TEST_F(gaAiCloudTest, TheDomeSetsItsSetsFogAndTheViewRangeModeOfTheSetting)
{
    struct Case
    {
        const char* edge;
        bool defined;
        std::int32_t viewDistance;
        std::int32_t mode;
    };
    // Columns are the label, whether the setting is defined, its value and the expected mode. The
    // value in the undefined row is never written to the broker.
    const Case cases[] = {
        {"undefined", false, 0, 1}, {"near", true, 0, 0}, {"middle", true, 1, 1},
        {"far", true, 2, 2},        {"out of range", true, 5, 1}, {"negative", true, -1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        resetRace();
        broker.setInt(enName("CloudNumber"), 3);
        if (c.defined)
            broker.setInt(enName("DirectX/Options/ViewDist"), c.viewDistance);
        renderer.sets = 0;
        hatchLayer(0);
        EXPECT_EQ(renderer.sets, 2) << "once per start";
        const enViewRange& range = renderer.range();
        EXPECT_EQ(range.mode, c.mode);
        EXPECT_TRUE(range.fog);
        // These three are the table's colour for set 3, chosen above through "CloudNumber".
        EXPECT_EQ(range.fogColour[0], 0.56f);
        EXPECT_EQ(range.fogColour[1], 0.36f);
        EXPECT_EQ(range.fogColour[2], 0.24f);
        EXPECT_EQ(range.fraction, 0.9f);
        manager.tick();
        // Two calls came from the two starts, and the tick adds the third through update.
        EXPECT_EQ(renderer.sets, 3) << "and again each update";
        endRace();
    }
}

// Checks both ends of the colour table: 5 is the last real set, 6 the red entry after it, and 7
// and -1 lie outside and give blue.
TEST_F(gaAiCloudTest, FogColoursOfTheSetsAndBeyond)
{
    const geF3v five = gaAiCloudSetUp::fogColour(5);
    EXPECT_EQ(five.z, 0.98f);
    const geF3v six = gaAiCloudSetUp::fogColour(6);
    EXPECT_EQ(six.x, 1.0f);
    EXPECT_EQ(six.z, 0.0f);
    for (std::int32_t other : {7, -1})
    {
        const geF3v unknown = gaAiCloudSetUp::fogColour(other);
        EXPECT_EQ(unknown.x, 0.0f);
        EXPECT_EQ(unknown.z, 1.0f);
    }
}

// Hatches three layers for each quality. A layer shows when its number is not above the quality,
// so quality 1 shows two layers, and an undefined quality behaves like 0.
TEST_F(gaAiCloudTest, TheSkyQualityChoosesTheLayersShown)
{
    struct Case
    {
        const char* edge;
        bool defined;
        std::int32_t quality;
        int shown; // layers 0 .. shown - 1 are visible
    };
    const Case cases[] = {{"undefined", false, 0, 1}, {"0", true, 0, 1}, {"1", true, 1, 2}, {"2", true, 2, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        resetRace();
        if (c.defined)
            broker.setInt(enName("DirectX/Options/SkyQuality"), c.quality);
        // Hatched in ascending order, so that the index used in the checks below is also the layer
        // number.
        for (std::int32_t layer = 0; layer < 3; ++layer)
            hatchLayer(layer);
        for (std::size_t layer = 0; layer < 3; ++layer)
        {
            EXPECT_EQ((layerPart(layer).flags & en3d::kVisible) != 0, static_cast<int>(layer) < c.shown) << layer;
            EXPECT_EQ(layerPart(layer).flags & en3d::kFogAllowed, 0u) << "the sky is not fogged";
            EXPECT_EQ(layerPart(layer).cullingMode, 2);
        }
        endRace();
    }
}

// Expected rates follow (layer + 1) * speed factor * maximum, with the factors written out as
// numbers so that a change to the table is noticed.
TEST_F(gaAiCloudTest, ScrollRatesBySpeedTypeAndLayerOneDoublesOnEachStart)
{
    struct Case
    {
        std::int32_t layer;
        std::int32_t speedType;
        float rate;
    };
    const float m = 0.08f;
    // Speed type 4 has no factor, so the scroller's default rate must survive. For layer 1 the two
    // starts double the maximum twice, hence the 4: 2 * 0.05 * 0.32 = 0.032.
    const Case cases[] = {
        {0, 0, 0.05f * m},
        {0, 1, 0.25f * m},
        {2, 2, 3.0f * 5.0f * m},
        {2, 3, 3.0f * 2.0f * m},
        {2, 4, gaAiCloudScroller::kDefaultRate},
        {1, 0, 2.0f * 0.05f * 4.0f * m}, // hatched: started twice
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.layer << " " << c.speedType);
        const gaAiCloudSetUp& layer = hatchLayer(c.layer, c.speedType, m);
        EXPECT_FLOAT_EQ(layer.scroller.rate, c.rate);
    }
}

// Follows one tick of the dome through rotation, scale and position, reading the finished matrix.
TEST_F(gaAiCloudTest, ALayerTurnsScaledWithTheViewAtTheCamerasXAndZ)
{
    broker.setInt(enName("DirectX/Options/ViewDist"), 2); // far distance 500
    // Speed type 1 on layer 0 gives 1 * 0.25 * 0.8 = 0.2.
    gaAiCloudSetUp& dome = hatchLayer(0, 1, 0.8f);       // 0.2 rad/s
    enCameraManager::instance().getCamera(0).current.setPosition({12.0f, 40.0f, -7.0f});
    manager.tick();
    const float angle = 0.2f * gaAiCloudScroller::kTick;
    EXPECT_FLOAT_EQ(dome.scroller.angle, angle);
    const geF44m& m = layerPart(0).transform;
    // Comes to 0.6: the far distance for mode 2 times kScalePerDistance, plus kScaleBase.
    const float scale = 500.0f * 0.001f + 0.1f;
    EXPECT_FLOAT_EQ(m.m[0][0], std::cos(angle) * scale);
    EXPECT_FLOAT_EQ(m.m[0][2], std::sin(angle) * scale);
    EXPECT_FLOAT_EQ(m.m[2][0], -std::sin(angle) * scale);
    EXPECT_FLOAT_EQ(m.m[1][1], scale);
    EXPECT_EQ(m.position().x, 12.0f);
    // The camera is at height 40, yet the layer stays at its own bottom height.
    EXPECT_EQ(m.position().y, -100.0f);
    EXPECT_EQ(m.position().z, -7.0f);
}

// Turns quickly both ways and checks after each tick that the angle lies between 0 and one turn,
// so a negative rate has to wrap upwards.
TEST_F(gaAiCloudTest, TheScrollerKeepsItsAngleWithinOneTurn)
{
    enEntity& entity = *new enEntity;
    for (float rate : {100.0f, -100.0f}) // under a turn per tick
    {
        SCOPED_TRACE(rate);
        gaAiCloudScroller scroller;
        scroller.rate = rate;
        for (int tick = 0; tick < 10; ++tick)
        {
            scroller.update(entity);
            EXPECT_GE(scroller.angle, 0.0f);
            EXPECT_LE(scroller.angle, gaAiCloudScroller::kTurn);
        }
    }
    gaAiCloudScroller scroller;
    scroller.angle = 6.2f;
    scroller.rate = 3.0f; // 0.1 per tick: over one turn
    scroller.update(entity);
    // 6.2 + 0.1 passes one turn, and the excess must be carried over rather than dropped to 0. The
    // tolerance allows for float rounding.
    EXPECT_NEAR(scroller.angle, 6.3f - gaAiCloudScroller::kTurn, 1e-5f);
}

// Writes each behaviour's parameters and reads them into a fresh object. The values differ from
// the defaults, so a field that was not carried over would show.
TEST_F(gaAiCloudTest, ParametersRoundTripAndMissingOnesReadAsZero)
{
    gaAiCloudScroller scroller;
    scroller.angle = 1.5f;
    scroller.rate = 0.3f;
    gaAiCloudScroller read;
    read.readParams(nullptr, *scroller.writeParams());
    EXPECT_EQ(read.angle, 1.5f);
    EXPECT_EQ(read.rate, 0.3f);
    // The element is empty, and the 0.3 read before must be replaced by 0 instead of being kept.
    read.readParams(nullptr, enXmlElement{enName(gaAiCloudScroller::kClassName)});
    EXPECT_EQ(read.rate, 0.0f);

    gaAiCloudSetUp setUp;
    setUp.layer = 2;
    setUp.cloudType = 4;
    setUp.speedType = 3;
    setUp.maxRate = 0.5f;
    setUp.bottomHeight = -80.0f;
    setUp.fog = {0.1f, 0.2f, 0.3f};
    gaAiCloudSetUp copy;
    copy.readParams(nullptr, *setUp.writeParams()); // no entity: no start
    EXPECT_EQ(copy.layer, 2);
    EXPECT_EQ(copy.cloudType, 4);
    EXPECT_EQ(copy.speedType, 3);
    EXPECT_EQ(copy.maxRate, 0.5f);
    EXPECT_EQ(copy.bottomHeight, -80.0f);
    EXPECT_EQ(copy.fog.z, 0.3f);
    // Starting layer 2 would have written this key, so its absence shows that reading without an
    // entity did not run start.
    EXPECT_FALSE(broker.isDefined(enName("CloudNumber")));
}
