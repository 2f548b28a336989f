/*
 * Checks how an index and a string list held in the broker select the model of a 3d value or the
 * image bank of a 2d value. Both element types read the same parameters through read(), which
 * passes the broker keys and not the values. A test can therefore change index or list afterwards
 * and expect the next update() to follow.
 */
#include "behaviours/ui/enUIValue2d.h"
#include "behaviours/ui/enUIValue3d.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en3d.h"
#include "uiTestTools.h"

namespace
{
class enUIValue3dTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        enBroker::instance().setStringList(list, enStringList{enString("Cars/Red"), enString("Cars/Blue")});
        entity = makeEntity();
    }

    template <class Element>
    void read(Element& element)
    {
        enXmlElement params{enName(Element::kClassName)};
        enParamNode node(&params);
        node.setString("Index*", index);
        node.setString("List*", list);
        node.setFloat("Scale", 2.0f);
        element.readParams(entity, params);
    }

    static enName resource(const char* path)
    {
        enName name;
        name.setFromPath(path);
        return name;
    }

    const enName list{"Menu/Cars"};
    const enName index{"Menu/Car"};
    enEntity* entity = nullptr;
};

TEST_F(enUIValue3dTest, IndexOutOfRangePicksTheLastModel)
{
    enUIValue3d model;
    read(model);
    // Set before the updates so that the last check can tell whether they preserve the position:
    // it must still be 7, neither reset nor scaled to 14.
    entity->get3d().transform.m[3][0] = 7.0f;
    struct Case
    {
        std::int32_t index;
        const char* model;
    };
    // The list has two entries, so both -1 and 5 are out of range and must give entry 1, the last.
    const Case cases[] = {{0, "Cars/Red"}, {1, "Cars/Blue"}, {-1, "Cars/Blue"}, {5, "Cars/Blue"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        enBroker::instance().setInt(index, c.index);
        model.update(*entity);
        EXPECT_EQ(entity->get3d().getModelName(), resource(c.model));
    }
    EXPECT_EQ(entity->get3d().transform.m[0][0], 2.0f);
    EXPECT_EQ(entity->get3d().transform.m[3][0], 7.0f);
}

TEST_F(enUIValue3dTest, TheValueIsDrawnWithoutTheViewTestEvenWithAnEmptyList)
{
    enUIValue3d model;
    read(model);
    enBroker::instance().setStringList(list, enStringList{});
    // Makes sure the 1 expected below comes from update() and was not there from the start.
    ASSERT_EQ(entity->get3d().cullingMode, 0);
    model.update(*entity);
    EXPECT_EQ(entity->get3d().cullingMode, 1);
    EXPECT_EQ(entity->get3d().getModelName(), enName());
}

TEST_F(enUIValue3dTest, TwoDValueShowsTheFirstFrameOfThePickedBank)
{
    enUIValue2d picture;
    read(picture);
    enBroker::instance().setInt(index, -1);
    picture.update(*entity);
    const en2dRun& run = entity->get2d()->getRuns().back();
    EXPECT_EQ(run.imageBank, resource("Cars/Blue"));
    EXPECT_EQ(run.codes, std::vector<std::uint16_t>{0});

    // The same element has already drawn a frame, so this also checks that an emptied list removes
    // the old code.
    enBroker::instance().setStringList(list, enStringList{});
    picture.update(*entity);
    EXPECT_TRUE(textsOf(*entity->get2d()).empty());
}
}
