/*
 * Checks that the UI state accessor is a thin layer over broker values: what unset state reads as,
 * which names the values have, and how long a returned name stays valid.
 */
#include "behaviours/ui/enUIBrokerAccess.h"

#include "core/broker/enBroker.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class enUIBrokerAccessTest : public testing::Test
{
protected:
    // The broker is one instance shared by the whole process, so it is emptied on both sides of a
    // test to keep values from leaking into others.
    void SetUp() override { enBroker::instance().clear(); }
    void TearDown() override { enBroker::instance().clear(); }
};

TEST_F(enUIBrokerAccessTest, UnsetStateReadsAsNoFocusNoEventNothingSelected)
{
    enUIBrokerAccess& access = enUIBrokerAccess::instance();
    EXPECT_EQ(access.getActive(), 0);
    EXPECT_EQ(access.getControl(), 0);
    EXPECT_EQ(access.getLastControl(), 0);
    for (int id : {0, 1, 7, -3, 1000})
    {
        SCOPED_TRACE(id);
        EXPECT_FALSE(access.isSelected(id));
    }
}

TEST_F(enUIBrokerAccessTest, KeysAreTheSharedBrokerValues)
{
    enUIBrokerAccess& access = enUIBrokerAccess::instance();
    enBroker& broker = enBroker::instance();
    access.setActive(12);
    access.setControl(7);
    // Set through the broker and read through the accessor, the reverse of the two values above.
    broker.setInt(enName("UI/LastControl"), 4);
    EXPECT_EQ(broker.getInt(enName("UI/Active")), 12);
    EXPECT_EQ(broker.getInt(enName("UI/Control")), 7);
    EXPECT_EQ(access.getLastControl(), 4);
    EXPECT_EQ(access.activeKey(), enName("UI/Active"));
    EXPECT_EQ(access.controlKey(), enName("UI/Control"));
    EXPECT_EQ(access.lastControlKey(), enName("UI/LastControl"));
}

TEST_F(enUIBrokerAccessTest, PerElementKeysArePrintedWithTheElementId)
{
    enUIBrokerAccess& access = enUIBrokerAccess::instance();
    EXPECT_STREQ(access.selectedKey(3).getText(), "UI3/Selected");
    // A negative id is printed with its sign.
    EXPECT_STREQ(access.elementKey("Colour", -2).getText(), "UI-2/Colour");

    access.setSelected(3, true);
    EXPECT_TRUE(access.isSelected(3));
    EXPECT_FALSE(access.isSelected(4));
    EXPECT_TRUE(enBroker::instance().getBool(enName("UI3/Selected")));
}

TEST_F(enUIBrokerAccessTest, ReturnedNameIsTheSlotOverwrittenByTheNextCall)
{
    enUIBrokerAccess& access = enUIBrokerAccess::instance();
    // Held by reference on purpose: the next key call changes what it reads, so a caller that
    // needs a name for longer must copy it.
    const enName& slot = access.activeKey();
    access.controlKey();
    EXPECT_EQ(slot, enName("UI/Control"));
}
}
