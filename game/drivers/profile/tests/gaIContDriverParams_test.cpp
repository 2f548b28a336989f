/*
 * Checks the driver profile through its public interface: defaults, XML names and their order,
 * clamping on read, a write and read round trip, and copying. Two helpers build the input
 * elements, one holding just the chosen values and one a complete profile with a single value
 * replaced. Expected defaults and names are spelled out as literals, so an accidental change in
 * the table makes a test fail.
 */
#include "game/drivers/profile/gaIContDriverParams.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using P = gaIContDriverParams;

// An element holding the given Float values only.
std::unique_ptr<enXmlElement> elementWith(const std::vector<std::pair<P::Value, float>>& values)
{
    auto element = std::make_unique<enXmlElement>(enName(P::kClassName));
    // The element starts without values, so whatever the caller leaves out is missing for the
    // reader.
    enParamNode node(element.get());
    for (const auto& [value, v] : values)
        node.setFloat(P::valueName(value), v);
    return element;
}

// A full element as written, with one value replaced.
std::unique_ptr<enXmlElement> writtenWith(P::Value value, float v)
{
    P params;
    // The setter stores the number as given, which is how an out-of-range value or NaN gets into
    // the written element.
    params.set(value, v);
    return params.writeParams();
}

TEST(gaIContDriverParamsTest, DefaultsAreTheProfileOfAMissingDriver)
{
    // Exact comparison works here because the same float literals stand in the table and nothing
    // is computed from them.
    const P params;
    EXPECT_EQ(params.getClassName(), enName("gaIContDriverParams"));
    EXPECT_EQ(params.get(P::FinishTimeLimit), 2.0f);
    EXPECT_EQ(params.get(P::VelocityMin), 5.4f);
    EXPECT_EQ(params.get(P::VelocityMax), 50.0f);
    EXPECT_EQ(params.get(P::VelocityMaxReverse), 20.0f);
    EXPECT_EQ(params.get(P::AccelCurveMulti), 1.0f);
    EXPECT_EQ(params.get(P::SteerCurveMulti), 1.1f);
    EXPECT_EQ(params.get(P::ModifireBrake), 2.4f);
    EXPECT_EQ(params.get(P::ModifireAccel), 0.0f);
    EXPECT_EQ(params.get(P::BrakeSlideLimit), 60.0f);
    EXPECT_EQ(params.get(P::AccelSlideLimit), 70.0f);
    EXPECT_EQ(params.get(P::LookAheadMin), 5.0f);
    EXPECT_EQ(params.get(P::LookAheadMax), 45.0f);
    EXPECT_EQ(params.get(P::SteerOffsetMax), 0.0f);
    EXPECT_EQ(params.get(P::SteerOffsetMovement), 0.05f);
    EXPECT_EQ(params.get(P::SteerOffsetLimit), 0.4f);
    EXPECT_FALSE(params.invertOffset());
}

TEST(gaIContDriverParamsTest, WritesTheSixteenValuesInOrder)
{
    const std::unique_ptr<enXmlElement> element = P().writeParams();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getTag(), enName("gaIContDriverParams"));
    const char* const expected[] = {
        "Finish TimeLimit : Sec's", "Velocity : Min (mps)", "Velocity : Max (mps)", "Velocity : Max Reverse (mps)",
        "Accel Curve Multi (0.5 - 1.5)", "Steer Curve Multi (1.0 - 1.5)", "Modifire : Brake (mps)",
        "Modifire : Accel (mps)", "Brake Slide Limit 0-100%", "Accel Slide Limit 0-100%", "LookAhead : Min (m)",
        "LookAhead : Max (m)", "Steer OffSet : Max 0-3(m)", "Steer OffSet : Movement (mps)",
        "Steer OffSet : Steer Limit 0.0f-1.0f", "Steer OffSet : InvertDirection"};
    // Strings are collected, not pointers, so that the comparison below goes by text.
    std::vector<std::string> names;
    for (const enXmlElement* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        // The first attribute of each child holds the value's name; the assertion keeps the access
        // below within bounds.
        ASSERT_GE(child->getAttributeCount(), 1);
        names.emplace_back(child->getAttribute(0).value.getText());
    }
    // Stops the test on a wrong count, since the loop below indexes expected by the size of names.
    ASSERT_EQ(names.size(), std::size(expected));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], expected[i]) << "value " << i;
}

TEST(gaIContDriverParamsTest, MissingValuesReadAsZeroAndThenClamp)
{
    P params;
    // The profile holds its defaults before this call, so the results show that a missing value is
    // overwritten and does not keep its default: LookAheadMin goes from 5 to 0 and is then raised
    // to 3.
    params.readParams(elementWith({}).get());
    EXPECT_EQ(params.get(P::VelocityMax), 30.0f);
    EXPECT_EQ(params.get(P::LookAheadMin), 3.0f);
    EXPECT_EQ(params.get(P::SteerOffsetMovement), 0.0001f);
    EXPECT_EQ(params.get(P::ModifireAccel), 0.0f);
    EXPECT_FALSE(params.invertOffset());

    P fromNothing;
    // A null element is accepted and acts like an empty one. No lower bound in the table is
    // negative, so each value read as 0 ends exactly on its lower bound.
    fromNothing.readParams(nullptr);
    for (int i = 0; i < P::kFloatCount; ++i)
        EXPECT_EQ(fromNothing.get(P::Value(i)), P::lowest(P::Value(i))) << P::valueName(P::Value(i));
}

TEST(gaIContDriverParamsTest, ValuesOutsideTheirRangeAreClamped)
{
    // One stored number and what reading must make of it; edge is the label shown when the case
    // fails.
    struct Case
    {
        const char* edge;
        P::Value value;
        float stored;
        float read;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The cases cover both sides of a range, both bounds themselves, a number inside, and the
    // special floats. VelocityMaxReverse, for instance, allows 5 to 20, so 25 reads as 20, while
    // NaN goes to the lower bound like a number that is too small.
    const Case cases[] = {
        {"reverse top above", P::VelocityMaxReverse, 25.0f, 20.0f},
        {"brake slide below", P::BrakeSlideLimit, -5.0f, 0.0f},
        {"top speed below", P::VelocityMax, 12.0f, 30.0f},
        {"look-ahead above", P::LookAheadMax, 500.0f, 100.0f},
        {"on the upper bound", P::SteerCurveMulti, 1.5f, 1.5f},
        {"on the lower bound", P::AccelCurveMulti, 0.5f, 0.5f},
        {"inside", P::ModifireBrake, 7.5f, 7.5f},
        {"no number", P::VelocityMin, nan, 1.0f},
        {"infinite", P::SteerOffsetMax, inf, 3.0f},
        {"minus infinite", P::SteerOffsetLimit, -inf, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        P params;
        // The temporary element lives until the end of this statement, so the plain pointer stays
        // valid for the whole read.
        params.readParams(writtenWith(c.value, c.stored).get());
        EXPECT_EQ(params.get(c.value), c.read);
    }
}

TEST(gaIContDriverParamsTest, AWrittenProfileReadsBackEqual)
{
    // Inside every range, none a default, each exact in the five decimals the XML keeps.
    const float values[P::kFloatCount] = {3.5f, 7.25f, 120.0f, 12.5f, 0.75f, 1.25f, 4.5f, 2.0f,
                                          35.0f, 80.0f, 6.5f, 60.0f, 1.5f, 0.0625f, 0.75f};
    P written;
    for (int i = 0; i < P::kFloatCount; ++i)
    {
        const P::Value value = P::Value(i);
        written.set(value, values[i]);
        // These three assertions check the test data, not the class. A value equal to its default
        // could not show whether the read took place, and one outside its range would come back
        // changed by the clamp.
        ASSERT_NE(values[i], P::defaultValue(value)) << P::valueName(value);
        ASSERT_GE(values[i], P::lowest(value)) << P::valueName(value);
        ASSERT_LE(values[i], P::highest(value)) << P::valueName(value);
    }
    // The flag defaults to false and a missing flag also reads as false, so true is the telling
    // choice.
    written.setInvertOffset(true);

    P read;
    read.readParams(written.writeParams().get());
    for (int i = 0; i < P::kFloatCount; ++i)
        EXPECT_EQ(read.get(P::Value(i)), written.get(P::Value(i))) << P::valueName(P::Value(i));
    EXPECT_TRUE(read.invertOffset());
}

TEST(gaIContDriverParamsTest, CloneCopiesEveryValueAndCreateGivesDefaults)
{
    P params;
    // Both settings differ from the defaults, 45 and false, so a clone that skipped the copy would
    // be noticed.
    params.set(P::LookAheadMax, 70.0f);
    params.setInvertOffset(true);

    const std::unique_ptr<enParams> copy = params.clone();
    // The cast confirms that the base pointer really holds this class; the assertion after it
    // guards the accesses below.
    const auto* cloned = dynamic_cast<const P*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->get(P::LookAheadMax), 70.0f);
    EXPECT_TRUE(cloned->invertOffset());

    const std::unique_ptr<enParams> fresh = params.create();
    // Made from the changed profile, yet it must show the defaults: create takes the type from its
    // object, not the values.
    const auto* created = dynamic_cast<const P*>(fresh.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->get(P::LookAheadMax), 45.0f);
    EXPECT_FALSE(created->invertOffset());
}
} // namespace
