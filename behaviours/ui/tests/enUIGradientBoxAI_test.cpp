/*
 * Checks that the bar draws its background plus a segment for each unit of a broker integer,
 * spaced by the segment width. The fixture binds the key and reads the offsets once; a test then
 * sets the value, updates and inspects the runs.
 */
#include "behaviours/ui/enUIGradientBoxAI.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "uiTestTools.h"

namespace
{
class enUIGradientBoxAITest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        const enName bank("Hud/Revs");
        // Frame 0 is the wide background; frames 1 to 4 are segments 8 units wide.
        renderer.banks[bank].addFrame(100, 10);
        for (int i = 0; i < 4; ++i)
            renderer.banks[bank].addFrame(8, 10);
        entity = makeEntity();
        entity->get2d()->setRunImageBank(bank);
        enXmlElement element{enName(enUIGradientBoxAI::kClassName)};
        enParamNode node(&element);
        node.setString("Value*", key);
        node.setInt("Initial X Offset", 2);
        node.setInt("X Offset", 1);
        node.setInt("Y Offset", 3);
        node.setInt("X Spacing", 1);
        bar.readParams(entity, element);
    }

    const enName key{"Hud/RevSegments"};
    enEntity* entity = nullptr;
    enUIGradientBoxAI bar;
};

TEST_F(enUIGradientBoxAITest, ZeroShowsOnlyTheBackground)
{
    enBroker::instance().setInt(key, 0);
    bar.update(*entity);
    const auto& runs = entity->get2d()->getRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].codes, std::vector<std::uint16_t>{0});
}

TEST_F(enUIGradientBoxAITest, SegmentsArePlacedByTheirWidth)
{
    enBroker::instance().setInt(key, 3);
    bar.update(*entity);
    std::vector<float> xs;
    for (const en2dRun& run : entity->get2d()->getRuns())
    {
        // Skips the background and empty runs; emptiness is tested first because codes[0] needs an
        // element. What remains gives 8 + 1 = 9, 16 + 2 + 1 = 19 and 24 + 2 + 1 = 27.
        if (run.codes.empty() || run.codes[0] == 0)
            continue;
        xs.push_back(run.position.x);
        EXPECT_EQ(run.position.y, 3.0f);
    }
    // 8 * (i + 1) + (2 when i > 0) + 1
    EXPECT_EQ(xs, (std::vector<float>{9.0f, 19.0f, 27.0f}));
}
}
