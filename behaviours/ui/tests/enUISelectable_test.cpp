/*
 * Checks how a selectable element reacts to a control code while it has the focus: it consumes the
 * code and may hand the focus to another element. Focus and code are shared through
 * enUIBrokerAccess, so the order in which elements update matters.
 */
#include "behaviours/ui/enUISelectable.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "uiTestTools.h"

namespace
{
class enUISelectableTest : public UITest
{
protected:
    void read(enUISelectable& item, std::int32_t id, std::int32_t onAccept, std::int32_t onBack)
    {
        enXmlElement element{enName(enUISelectable::kClassName)};
        enParamNode node(&element);
        node.setInt("UiNo", id);
        node.setInt("UiSelect", onAccept);
        node.setInt("UiUnselect", onBack);
        item.readParams(nullptr, element);
    }
};

TEST_F(enUISelectableTest, OfTwoElementsWithOneIdTheFirstToTickConsumes)
{
    enEntity* entity = makeEntity(false);
    enUISelectable first;
    enUISelectable second;
    read(first, 3, 0, 0);
    read(second, 3, 6, 0);
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    ui.setActive(3);
    ui.setControl(4);
    // first has no accept target, so it clears the code and leaves the focus. second would have
    // moved it to 6, but finds 0.
    first.update(*entity);
    EXPECT_EQ(ui.getControl(), 0);
    second.update(*entity);
    EXPECT_EQ(ui.getActive(), 3) << "the second saw no accept";
}

TEST_F(enUISelectableTest, HandsTheFocusOnAcceptAndBack)
{
    enEntity* entity = makeEntity(false);
    struct Case
    {
        const char* name;
        std::int32_t code, onAccept, onBack, active;
    };
    // A target of 0 keeps the focus at 1. The code is cleared in all four cases, even for code 1,
    // which moves nothing.
    const Case cases[] = {
        {"accept", 4, 6, 7, 6},
        {"back", 5, 6, 7, 7},
        {"accept to nowhere", 4, 0, 7, 1},
        {"other code", 1, 6, 7, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enUISelectable item;
        read(item, 1, c.onAccept, c.onBack);
        enUIBrokerAccess::instance().setActive(1);
        enUIBrokerAccess::instance().setControl(c.code);
        item.update(*entity);
        EXPECT_EQ(enUIBrokerAccess::instance().getActive(), c.active);
        EXPECT_EQ(enUIBrokerAccess::instance().getControl(), 0);
    }
}
}
