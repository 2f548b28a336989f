/*
 * Exercises the shared prototype registry through its singleton: adding, finding by class name,
 * and clearing. Prototypes are handed over by unique_ptr, and the living counter of the test set
 * shows when they are destroyed. The registry outlives each test, so the fixture empties it on the
 * way out.
 */
#include "core/broker/enXmlDataList.h"
#include "core/broker/tests/enTestParams.h"

#include <gtest/gtest.h>

namespace
{
struct enXmlDataListTest : ::testing::Test
{
    ~enXmlDataListTest() override { enXmlDataList::instance().clear(); }
};

TEST_F(enXmlDataListTest, FindsTheFirstPrototypeRegisteredUnderAClassName)
{
    enXmlDataList& registry = enXmlDataList::instance();
    // The count of 3 and index 2 below are absolute, so the registry must start empty.
    registry.clear();
    auto first = std::make_unique<enTestParams>();
    first->speed = 1;
    // Taken before the move leaves first null; find() must return this very object.
    const enParams* firstPointer = first.get();
    auto second = std::make_unique<enTestParams>();
    second->speed = 2;
    registry.add(std::move(first));
    registry.add(std::move(second));
    registry.add(std::make_unique<enOtherTestParams>());

    EXPECT_EQ(registry.getCount(), 3);
    EXPECT_EQ(registry.find(enName("TestParams")), firstPointer);
    EXPECT_EQ(registry.find(enName("OtherTestParams")), &registry.get(2));
    EXPECT_EQ(registry.find(enName("testparams")), nullptr);
    EXPECT_EQ(registry.find(enName()), nullptr);
}

TEST_F(enXmlDataListTest, ClearDestroysEveryPrototype)
{
    enXmlDataList& registry = enXmlDataList::instance();
    // The counter is shared by the whole program, so only differences from this value are
    // compared.
    const int livingBefore = enTestParams::living;
    registry.add(std::make_unique<enTestParams>());
    registry.add(std::make_unique<enTestParams>());
    EXPECT_EQ(enTestParams::living, livingBefore + 2);
    registry.clear();
    EXPECT_EQ(enTestParams::living, livingBefore);
    EXPECT_EQ(registry.getCount(), 0);
    EXPECT_EQ(registry.find(enName("TestParams")), nullptr);
}

TEST(enParams, TheBaseWritesNothingAndCreatesByTheDerivedClass)
{
    enOtherTestParams params;
    EXPECT_EQ(params.writeParams(), nullptr);
    params.readParams(nullptr);
    const std::unique_ptr<enParams> made = params.create();
    EXPECT_EQ(made->getClassName(), enName("OtherTestParams"));
    EXPECT_NE(dynamic_cast<enOtherTestParams*>(made.get()), nullptr);
}
}
