/*
 * Checks that an image bound to a broker integer uses it as the frame code, first when the
 * parameters are read and afterwards on an update.
 */
#include "behaviours/ui/enUIMultiImageAI.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "uiTestTools.h"

namespace
{
TEST_F(UITest, MultiImageShowsTheFrameOnReadAndOnChangeOutsideEditors)
{
    const enName key("Menu/Flag");
    enBroker::instance().setInt(key, 4);
    enEntity* entity = makeEntity();
    enUIMultiImageAI image;
    enXmlElement element{enName(enUIMultiImageAI::kClassName)};
    enParamNode(&element).setString("Image*", key);
    image.readParams(entity, element);
    EXPECT_EQ(entity->get2d()->getRuns().back().codes, std::vector<std::uint16_t>{4});

    // With editors open the new value 2 is held back and frame 4 stays; the first update after
    // closing shows it.
    enBroker::instance().setInt(enName("Editing/EditorsOpen"), 1);
    enBroker::instance().setInt(key, 2);
    image.update(*entity);
    EXPECT_EQ(entity->get2d()->getRuns().back().codes, std::vector<std::uint16_t>{4});

    enBroker::instance().setInt(enName("Editing/EditorsOpen"), 0);
    image.update(*entity);
    EXPECT_EQ(entity->get2d()->getRuns().back().codes, std::vector<std::uint16_t>{2});
}
}
