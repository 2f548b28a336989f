/*
 * Checks that the car input settings survive the way through XML and that the media library can
 * make its parameter types by name. The first test gives every value a different number, so that a
 * mixed-up name would show; the second fills the shared registry of makers and empties it again.
 */
#include "media/input/ControllerCarParams.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/app/enPrototypeMakers.h"
#include "media/input/ControllerMap.h"
#include "media/mediaPrototypes.h"

#include <gtest/gtest.h>

namespace
{

TEST(ControllerCarParamsTest, TwentyNamedValuesRoundTrip)
{
    ControllerCarParams params;
    // Value i becomes i + 0.5: AnalogGamma, number 12, is 12.5 and PrecisionDeadZone, number 19,
    // is 19.5.
    for (int i = 0; i < ControllerCarParams::kValueCount; ++i)
        params.values[static_cast<std::size_t>(i)] = 0.5f + static_cast<float>(i);

    const auto element = params.writeParams();
    ASSERT_NE(element, nullptr);
    EXPECT_STREQ(element->getTag().getText(), "ControllerCarParams");
    const enParamNode node(element.get());
    float value = 0.0f;
    EXPECT_TRUE(node.getFloat("DigitalSteerRiseRate", value));
    EXPECT_EQ(value, 0.5f);
    EXPECT_TRUE(node.getFloat("AnalogGamma", value));
    EXPECT_EQ(value, 12.5f);
    EXPECT_TRUE(node.getFloat("PrecisionDeadZone", value));
    EXPECT_EQ(value, 19.5f);

    ControllerCarParams read;
    read.readParams(element.get());
    EXPECT_EQ(read.values, params.values);
    const auto copy = params.clone();
    EXPECT_EQ(static_cast<ControllerCarParams&>(*copy).values, params.values);
    const auto blank = params.create();
    // create() gives a new object with zeros, not a copy of params.
    EXPECT_EQ(static_cast<ControllerCarParams&>(*blank).get(ControllerCarParams::AnalogGamma), 0.0f);
}

TEST(ControllerCarParamsTest, TheLibraryMakesItsThreeValueTypes)
{
    installMediaPrototypes();
    const char* names[] = {"ControllerCarParams", "ControllerCarBrokerAccess", "ControllerMap"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const auto made = enPrototypeMakers::instance().makeParams({name, enLibrary::media});
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName().getText(), name);
    }
    // The makers are shared by the whole process, so they are cleared for the tests that follow.
    enPrototypeMakers::instance().reset();

    ControllerMap map;
    map.values[7] = 3;
    EXPECT_EQ(static_cast<ControllerMap&>(*map.clone()).values[7], 3);
    // Null stands for a type without an XML form.
    EXPECT_EQ(map.writeParams(), nullptr);
}

} // namespace
