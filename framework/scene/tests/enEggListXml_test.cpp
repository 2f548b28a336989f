// The egg-list sections: every stored version read, version 4 written and
// read back, slot parameters laid over the class defaults, and the reader's
// partial results when a section breaks off.

#include "framework/scene/enEggListXml.h"

#include "core/tests/enLogCapture.h"
#include "core/xml/tests/enXmlTestTools.h"
#include "framework/scene/tests/enEggTestTools.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

struct Slot
{
    const char* name;
    std::unique_ptr<enXmlElement> params;
};

// Builds egg elements by hand in the layout the readers expect: the values first, AI_List last.
// Several tests reach the AI list with getLastChild to replace or spoil it, so the builders must
// append nothing behind it.
class enEggListXmlTest : public EggTest
{
protected:
    // An "AI_List" with one "AI" per given behaviour name, each followed by
    // a parameter element "Params" holding the Float Speed when speed > 0.
    static void addAIList(enXmlElement& egg, const std::vector<const char*>& names, float speed = 0.0f)
    {
        enXmlElement* list = egg.appendChild(makeElement("AI_List"));
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
        {
            enXmlElement* ai = list->appendChild(makeElement("AI"));
            char number[16];
            std::snprintf(number, sizeof number, "%d", i);
            ai->addAttribute(enName("No"), enName(number));
            enParamNode(ai).setString("AI Name", enName(names[static_cast<std::size_t>(i)]));
            // Each slot gets the element, Null ones too. Its tag says nothing about the behaviour;
            // the readers are expected to keep it under the tag Broker.
            if (speed > 0.0f)
                enParamNode(ai->appendChild(makeElement("Params"))).setFloat("Speed", speed);
        }
    }

    // Version 1 has priorities stored as floats, value names without a part prefix, such as Matrix
    // for en3d Matrix, and no group or 2D part.
    static std::unique_ptr<enXmlElement> v1Egg(const char* name, float drawPriority, float tickPriority)
    {
        auto egg = makeElement("Egg");
        egg->addAttribute(enName("Name"), enName(name));
        enParamNode node(egg.get());
        node.setString("Model Name", enName("C:/Korlan/DataGX/Props/Tree.gxm"));
        geF44m matrix = geF44m::identity;
        matrix.m[3][2] = 7.0f;
        node.setMatrix("Matrix", matrix);
        node.setFloat("Draw Priority", drawPriority);
        node.setFloat("Tick Priority", tickPriority);
        node.setBool("Draw 2D", true);
        node.setBool("Freezable", false);
        node.setBool("Interpolated", false);
        node.setBool("Visible", true);
        node.setBool("ZBuffered", false);
        node.setBool("Hitable", false);
        addAIList(*egg, {"Null", "Null", "Null", "Null"});
        return egg;
    }

    // Version 2, 3 or 4 egg with every value the version reads.
    static std::unique_ptr<enXmlElement> laterEgg(int version, const char* name, std::int32_t group = 0,
                                                  const std::vector<const char*>& slots = {"Null", "Null", "Null", "Null"},
                                                  float speed = 0.0f)
    {
        auto egg = makeElement("Egg");
        egg->addAttribute(enName("Name"), enName(name));
        enParamNode node(egg.get());
        node.setBool("Use en2d", true);
        node.setBool("Freezable", true);
        node.setBool("Hitable", false);
        node.setInt("Draw Priority", 2);
        // Lies outside 0..6, so the reader has to bring it down to 6.
        node.setInt("Tick Priority", 9);
        // Version 2 has no group: one passed for it is not written, and the egg must come out with
        // group 0.
        if (version >= 3)
            node.setInt("Egg Group", group);
        node.setString("en3d Model Name", enName("cars\\car7"));
        node.setMatrix("en3d Matrix", geF44m::identity);
        // The four 3D flags are the exact opposite of the 2D ones below, so a reader that mixes up
        // the two parts fails the flag checks.
        node.setBool("en3d Draw 2D", false);
        node.setBool("en3d Interpolated", true);
        node.setBool("en3d Visible", false);
        node.setBool("en3d ZBuffered", true);
        // A path with folder and extension: read back it is hud\digits, cut after DataGX, without
        // .gxb and in lower case.
        node.setString("en2d Model Name", enName("DataGX\\HUD\\Digits.gxb"));
        node.setMatrix("en2d Matrix", geF44m::identity);
        node.setInt("en2d FileType", 1);
        node.setInt("en2d Image Bank Index", 12);
        node.setBool("en2d Draw 2D", true);
        node.setBool("en2d Interpolated", false);
        node.setBool("en2d Visible", true);
        node.setBool("en2d ZBuffered", false);
        // The one value that version 4 adds over version 3 here.
        if (version >= 4)
            node.setBool("en2d 2dGlobal", true);
        addAIList(*egg, slots, speed);
        return egg;
    }

    // The root's tag names the version, and the list carries its name as its first attribute. The
    // eggs are moved into the tree, which owns them from then on.
    static std::unique_ptr<enXmlElement> section(const char* tag, const char* listName,
                                                 std::vector<std::unique_ptr<enXmlElement>> eggs)
    {
        auto root = makeElement(tag);
        enXmlElement* list = root->appendChild(makeElement("List"));
        list->addAttribute(enName("Name"), enName(listName));
        for (std::unique_ptr<enXmlElement>& egg : eggs)
            list->appendChild(std::move(egg));
        return root;
    }

    // An initializer list would copy its elements, which unique_ptr forbids, so the pack is moved
    // in one by one, in argument order.
    template <class... Eggs>
    static std::vector<std::unique_ptr<enXmlElement>> eggs(Eggs... list)
    {
        std::vector<std::unique_ptr<enXmlElement>> out;
        (out.push_back(std::move(list)), ...);
        return out;
    }

    // Null if the list is missing or too short for the index. The egg belongs to its list, so the
    // pointer must not be used after eggLists.clear().
    enEgg* egg(const char* list, int index = 0)
    {
        enEggList* found = eggLists.getList(enName(list));
        return found != nullptr && index < found->getCount() ? found->getEgg(index) : nullptr;
    }
};

TEST_F(enEggListXmlTest, VersionOnePrioritiesAreTruncatedAndLimited)
{
    // The result is the float cut toward zero and held to 0..6: 7.9 gives 6, -2.5 gives 0, and
    // 2.99 gives 2, not 3. 1e30 and -1e30 do not fit even a 64-bit integer, and converting such a
    // float is undefined in C++, so the limit has to come before the conversion.
    const struct
    {
        float stored;
        std::int8_t expected;
    } cases[] = {{7.9f, 6}, {-2.5f, 0}, {2.99f, 2}, {6.0f, 6}, {1e30f, 6}, {-1e30f, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // The same list name is read in each round without a clear, so egg 0 is the new one only
        // if a repeated list takes the place of the old.
        auto root = section("EggLists", "V1List", eggs(v1Egg("Old", c.stored, c.stored)));
        ASSERT_TRUE(readEggListsV1(*root));
        ASSERT_NE(egg("V1List"), nullptr);
        EXPECT_EQ(egg("V1List")->drawPriority, c.expected);
        EXPECT_EQ(egg("V1List")->tickPriority, c.expected);
    }
}

TEST_F(enEggListXmlTest, VersionOneReadsItsOwnValueNames)
{
    auto root = section("EggLists", "V1List", eggs(v1Egg("Old", 4.0f, 1.0f)));
    ASSERT_TRUE(readEggListsV1(*root));
    const enEgg* read = egg("V1List");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name, enName("Old"));
    // C:/Korlan/DataGX/Props/Tree.gxm loses everything up to DataGX and its extension, and comes
    // out in lower case with a backslash.
    EXPECT_EQ(read->modelName3d, enName("props\\tree")) << "through name-from-path";
    EXPECT_EQ(read->matrix3d.m[3][2], 7.0f);
    // Draw 2D and Visible are stored as true, Interpolated and ZBuffered as false. Freezable and
    // Hitable, both false, go to the separate flags field.
    EXPECT_EQ(read->flags3d, enEgg::kDraw2d | enEgg::kVisible);
    EXPECT_EQ(read->flags, 0);
    EXPECT_EQ(read->use2d, 0);
    EXPECT_FALSE(readEggListsV2(*root)) << "a section read by another version's reader";
}

TEST_F(enEggListXmlTest, LaterVersionsReadGroupsAndTwoDimensionalValues)
{
    // Group 5 is not stored for version 2 and gives 0; version 3 raises a stored -4 to 0 and keeps
    // 5; version 4 keeps 8 and is the one row that expects the global 2D flag.
    const struct
    {
        int version;
        const char* tag;
        bool (*read)(const enXmlElement&);
        std::int32_t storedGroup;
        std::int32_t expectedGroup;
        std::uint8_t expectedFlags2d;
    } cases[] = {
        {2, "EggLists_Version2", readEggListsV2, 5, 0, enEgg::kDraw2d | enEgg::kVisible},
        {3, "EggLists_Version3", readEggListsV3, -4, 0, enEgg::kDraw2d | enEgg::kVisible},
        {3, "EggLists_Version3", readEggListsV3, 5, 5, enEgg::kDraw2d | enEgg::kVisible},
        {4, "EggLists_Version4", readEggListsV4, 8, 8, enEgg::kDraw2d | enEgg::kVisible | enEgg::kGlobal2d},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tag + std::string(" group ") + std::to_string(c.storedGroup));
        auto root = section(c.tag, "Later", eggs(laterEgg(c.version, "Egg", c.storedGroup)));
        ASSERT_TRUE(c.read(*root));
        enEgg* read = egg("Later");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->group, c.expectedGroup);
        EXPECT_EQ(read->use2d, 1);
        EXPECT_EQ(read->flags, enEgg::kFreezable);
        EXPECT_EQ(read->drawPriority, 2);
        EXPECT_EQ(read->tickPriority, 6) << "limited to 0..6";
        EXPECT_EQ(read->modelName3d, enName("cars\\car7"));
        EXPECT_EQ(read->flags3d, enEgg::kInterpolated | enEgg::kZBuffered);
        EXPECT_EQ(read->imageBank2d, enName("hud\\digits"));
        EXPECT_EQ(read->fileType2d, 1);
        EXPECT_EQ(read->imageIndex2d, 12);
        EXPECT_EQ(read->flags2d, c.expectedFlags2d);

        enEntity* entity = read->hatch();
        EXPECT_EQ(entity->getGroup(), c.expectedGroup);
    }
}

TEST_F(enEggListXmlTest, VersionFourSlotKeepsStoredSpeedAndTakesDefaultRadius)
{
    // MoverAI sits in slot 2 with a stored Speed of 4.5 and no Radius. The class's defaults are 1
    // and 2, so reading 4.5 and 2 proves that the stored value wins and the default fills the gap.
    const std::vector<const char*> slots = {"Null", "Null", MoverAI::kClass, "Null"};
    auto root = section("EggLists_Version4", "Slots", eggs(laterEgg(4, "Driver", 0, slots, 4.5f)));

    ASSERT_TRUE(readEggListsV4(*root));

    const enEgg* read = egg("Slots");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->slots[0].isEmpty());
    EXPECT_EQ(read->slots[0].getParams(), nullptr) << "a Null slot keeps no parameters";
    const enEggAISlot& slot = read->slots[2];
    EXPECT_EQ(slot.name, enName(MoverAI::kClass));
    ASSERT_NE(slot.getParams(), nullptr);
    EXPECT_EQ(slot.getParams()->getTag(), enName("Broker"));
    const enParamNode params(slot.getParams());
    float speed = 0.0f;
    float radius = 0.0f;
    EXPECT_TRUE(params.getFloat("Speed", speed));
    EXPECT_TRUE(params.getFloat("Radius", radius));
    EXPECT_EQ(speed, 4.5f);
    EXPECT_EQ(radius, 2.0f);
    // Two children, not three: the stored Speed replaces the default one and is not added beside
    // it.
    EXPECT_EQ(slot.getParams()->countChildren(), 2);

    enEntity* entity = read->hatch();
    // The cast gives null for an empty slot or another class, so this also checks that the slot
    // number carries over from egg to entity.
    auto* mover = dynamic_cast<MoverAI*>(entity->getAI(2));
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speed, 4.5f);
    EXPECT_EQ(mover->radius, 2.0f);
}

TEST_F(enEggListXmlTest, StoredParametersByVersionAndBehaviour)
{
    // Each row stores one value, Speed 8. Version 1 keeps it as it is, one child. Version 2 adds
    // Mover's default Radius and ends with two, but drops the element for a class it does not
    // know. A redundant slot loses it in both versions tried, 1 and 4.
    const struct
    {
        const char* name;
        int version;
        const char* behaviour;
        bool keepsParams;
        int children;
    } cases[] = {
        {"V1 keeps the stored element whatever the behaviour", 1, "UnknownBehaviour", true, 1},
        {"V1 redundant slot", 1, "__Redundant_Slot", false, 0},
        {"V2 unknown behaviour loses its parameters", 2, "UnknownBehaviour", false, 0},
        {"V2 known behaviour gets the defaults merged", 2, MoverAI::kClass, true, 2},
        {"V4 redundant slot", 4, "__Redundant_Slot", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<enXmlElement> root;
        bool read = false;
        if (c.version == 1)
        {
            auto eggElement = v1Egg("Egg", 3.0f, 3.0f);
            // The old AI list has to go before the new one is added, so that the egg has a single
            // one and it is last. Deleting an element also takes it out of its parent.
            delete eggElement->getLastChild();
            addAIList(*eggElement, {c.behaviour}, 8.0f);
            root = section("EggLists", "Params", eggs(std::move(eggElement)));
            read = readEggListsV1(*root);
        }
        else
        {
            const char* tag = c.version == 2 ? "EggLists_Version2" : "EggLists_Version4";
            // One slot is given here, so the AI list holds one AI instead of four, which the
            // readers accept.
            root = section(tag, "Params", eggs(laterEgg(c.version, "Egg", 0, {c.behaviour}, 8.0f)));
            read = c.version == 2 ? readEggListsV2(*root) : readEggListsV4(*root);
        }
        ASSERT_TRUE(read);
        const enEggAISlot& slot = egg("Params")->slots[0];
        EXPECT_EQ(slot.name, enName(c.behaviour)) << "the name stays, known or not";
        ASSERT_EQ(slot.getParams() != nullptr, c.keepsParams);
        if (slot.getParams() == nullptr)
            continue;
        EXPECT_EQ(slot.getParams()->getTag(), enName("Broker"));
        EXPECT_EQ(slot.getParams()->countChildren(), c.children);
    }
}

TEST_F(enEggListXmlTest, MoreThanFourAISlotsAreIgnored)
{
    // Six names for an egg's four slots. They all differ, so a slot filled from the wrong AI would
    // show in the checks.
    const std::vector<const char*> slots = {MoverAI::kClass, "Null", "SlotTwo", "SlotThree", "SlotFour", "SlotFive"};
    auto root = section("EggLists_Version4", "Many", eggs(laterEgg(4, "Crowded", 0, slots)));
    // The fifth and sixth "AI" would be refused if they were looked at.
    enXmlElement* aiList = root->getFirstChild()->getFirstChild()->getLastChild();
    aiList->getLastChild()->setTag(enName("NotAnAI"));

    ASSERT_TRUE(readEggListsV4(*root));

    const enEgg* read = egg("Many");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->slots[0].name, enName(MoverAI::kClass));
    EXPECT_TRUE(read->slots[1].isEmpty());
    EXPECT_EQ(read->slots[2].name, enName("SlotTwo"));
    EXPECT_EQ(read->slots[3].name, enName("SlotThree"));
}

TEST_F(enEggListXmlTest, EmptySlotIsWrittenAsNullAndReadBackEmpty)
{
    enEgg* written = enEgg::constructInList(*eggLists.createList(enName("Written")));
    written->name = enName("Lonely");
    written->slots[1].name = enName(MoverAI::kClass); // no parameter element: the defaults are written

    std::unique_ptr<enXmlElement> root = writeEggLists();
    ASSERT_NE(root, nullptr);
    const enXmlElement* aiList = root->getFirstChild()->getFirstChild()->getLastChild();
    ASSERT_EQ(aiList->getTag(), enName("AI_List"));
    ASSERT_EQ(aiList->countChildren(), 4);
    const enXmlElement* empty = aiList->getFirstChild();
    EXPECT_EQ(describeXml(empty), "AI No='0' [Value Name='AI Name' Type='String' Value='Null']");
    const enXmlElement* mover = empty->getNextSibling();
    // In the file the parameter element has the class name as its tag, unlike the Broker tag it
    // has in memory, and here it holds the defaults Speed 1 and Radius 2.
    EXPECT_EQ(describeXml(mover), "AI No='1' [Value Name='AI Name' Type='String' Value='Mover', "
                                  "Mover [Value Name='Speed' Type='Float' Value='1.00000', "
                                  "Value Name='Radius' Type='Float' Value='2.00000']]");

    eggLists.clear();
    ASSERT_TRUE(readEggListsV4(*root));
    const enEgg* read = egg("Written");
    ASSERT_NE(read, nullptr);
    for (int i : {0, 2, 3})
        EXPECT_TRUE(read->slots[i].isEmpty()) << i;
    EXPECT_EQ(read->slots[1].name, enName(MoverAI::kClass));
}

TEST_F(enEggListXmlTest, WrittenSectionListsValuesInOrderAndReadsBackUnchanged)
{
    // The name RoundTripListA is made before RoundTripListB, but its list is created after the
    // other. Name-id order and creation order thus differ, and the check on the first list can
    // tell them apart.
    const enName firstName("RoundTripListA");
    const enName secondName("RoundTripListB");
    enEggList* second = eggLists.createList(secondName);
    enEggList* first = eggLists.createList(firstName);
    // Made and deleted again: the section must hold two lists, with no trace of this one.
    eggLists.createList(enName("RoundTripEmpty"));
    eggLists.deleteList(enName("RoundTripEmpty"));

    enEgg* a = enEgg::constructInList(*first);
    a->name = enName("Alpha");
    a->use2d = 1;
    a->modelName3d = enName("cars\\car3");
    a->imageBank2d = enName("hud\\speedo");
    a->fileType2d = 1;
    a->imageIndex2d = 4;
    a->flags = enEgg::kHitable;
    a->flags2d = enEgg::kDraw2d | enEgg::kGlobal2d;
    a->flags3d = enEgg::kVisible;
    // 1.25, -0.5 and 100 are exact both in binary and in a few decimals, so they survive the trip
    // through text and can be compared with EXPECT_EQ.
    a->matrix3d.m[3][0] = 1.25f;
    a->matrix3d.m[0][1] = -0.5f;
    a->matrix2d.m[3][1] = 100.0f;
    a->drawPriority = 6;
    a->tickPriority = 0;
    a->group = 3;
    a->slots[3].name = enName(MoverAI::kClass);
    auto params = std::make_unique<enXmlElement>(enName("Broker"));
    enParamNode(params.get()).setFloat("Speed", 6.0f);
    a->slots[3].setParams(std::move(params));
    enEgg* b = enEgg::constructInList(*second);
    b->name = enName("Beta");

    std::unique_ptr<enXmlElement> root = writeEggLists();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), enName("EggLists_Version4"));
    EXPECT_EQ(root->getAttributeCount(), 0);
    ASSERT_EQ(root->countChildren(), 2);
    // The next check means something only if the first name has the lower id, so if the ids fall
    // otherwise the test ends here.
    ASSERT_LT(firstName.getId(), secondName.getId());
    EXPECT_EQ(root->getFirstChild()->getAttribute(0).value, firstName) << "lists in name-id order";

    const enXmlElement* alpha = root->getFirstChild()->getFirstChild();
    std::vector<std::string> names;
    // Value elements are known by their first attribute, the Name; AI_List has no attributes, so
    // its tag goes in instead.
    for (const enXmlElement* child = alpha->getFirstChild(); child != nullptr; child = child->getNextSibling())
        names.push_back(child->getAttributeCount() > 0 ? child->getAttribute(0).value.getText() : child->getTag().getText());
    const std::vector<std::string> expected = {"Use en2d", "Freezable", "Hitable", "Draw Priority", "Tick Priority",
        "Egg Group", "en3d Model Name", "en3d Matrix", "en3d Draw 2D", "en3d Interpolated", "en3d Visible",
        "en3d ZBuffered", "en2d Model Name", "en2d Matrix", "en2d FileType", "en2d Image Bank Index", "en2d Draw 2D",
        "en2d Interpolated", "en2d Visible", "en2d ZBuffered", "en2d 2dGlobal", "AI_List"};
    EXPECT_EQ(names, expected);

    // Through the text, as a scene file carries it.
    std::unique_ptr<enXmlElement> parsed = parseXml(xmlText(*root));
    ASSERT_NE(parsed, nullptr);
    eggLists.clear();
    ASSERT_TRUE(readEggListsV4(*parsed));

    const enEgg* readA = egg("RoundTripListA");
    const enEgg* readB = egg("RoundTripListB");
    ASSERT_NE(readA, nullptr);
    ASSERT_NE(readB, nullptr);
    EXPECT_EQ(readB->name, enName("Beta"));
    EXPECT_EQ(readA->name, enName("Alpha"));
    EXPECT_EQ(readA->use2d, 1);
    EXPECT_EQ(readA->modelName3d, enName("cars\\car3"));
    EXPECT_EQ(readA->imageBank2d, enName("hud\\speedo"));
    EXPECT_EQ(readA->fileType2d, 1);
    EXPECT_EQ(readA->imageIndex2d, 4);
    EXPECT_EQ(readA->flags, enEgg::kHitable);
    EXPECT_EQ(readA->flags2d, enEgg::kDraw2d | enEgg::kGlobal2d);
    EXPECT_EQ(readA->flags3d, enEgg::kVisible);
    EXPECT_EQ(readA->matrix3d.m[3][0], 1.25f);
    EXPECT_EQ(readA->matrix3d.m[0][1], -0.5f);
    EXPECT_EQ(readA->matrix2d.m[3][1], 100.0f);
    EXPECT_EQ(readA->drawPriority, 6);
    EXPECT_EQ(readA->tickPriority, 0);
    EXPECT_EQ(readA->group, 3);
    ASSERT_NE(readA->slots[3].getParams(), nullptr);
    float speed = 0.0f;
    EXPECT_TRUE(enParamNode(readA->slots[3].getParams()).getFloat("Speed", speed));
    EXPECT_EQ(speed, 6.0f);
}

// A game behaviour whose registered name is no XML tag.
class QuickRestarterAI : public enAI
{
public:
    static constexpr const char* kClass = "quick restarter";

    QuickRestarterAI() : enAI(enName(kClass)) {}
    std::unique_ptr<enAI> create() const override { return std::make_unique<QuickRestarterAI>(); }
    std::unique_ptr<enXmlElement> writeParams() const override
    {
        // The class name contains a blank, which XML does not allow in a tag, so this element
        // cannot go into a file under its own tag as it stands. Laps defaults to 1.
        auto element = std::make_unique<enXmlElement>(getClassName());
        enParamNode(element.get()).setInt("Laps", 1);
        return element;
    }
    void readParams(enEntity*, const enXmlElement&) override {}
};

// writeEggLists gives null if there is nothing to write; the fixed text then turns up in a failed
// comparison instead of a crash.
std::string savedText()
{
    const std::unique_ptr<enXmlElement> root = writeEggLists();
    return root != nullptr ? xmlText(*root) : "<no section>";
}

TEST_F(enEggListXmlTest, SavesOfNamesThatUsedToBreakTheFileReadBackEqual)
{
    // The reader lays the stored Laps over the class's defaults, so the prototype has to be
    // registered before the first section is read.
    enAIList::instance().registerPrototype(std::make_unique<QuickRestarterAI>());
    const std::string longName(120, 'e');
    // The cuts expected: a name ends before a line feed or a double quote, so the quoted list name
    // comes back as Say with its trailing blank, and no name is longer than 99 bytes. Model names
    // must come back whole, though reading strips paths and could cut start.v2 at its dot or
    // props\datagx\tree after the folder.
    const struct
    {
        const char* edge;
        std::string eggName;
        std::string listName;
        const char* model;
        std::string readEggName;
        std::string readListName;
    } cases[] = {
        {"plain names", "Alpha", "Plain", "cars\\car3", "Alpha", "Plain"},
        {"line feed in the egg name", "Two\nLines", "Feed", "cars\\car3", "Two", "Feed"},
        {"double quote in the list name", "Quoted", "Say \"hi\"", "cars\\car3", "Quoted", "Say "},
        {"egg name past 99 bytes", longName, "Long", "cars\\car3", longName.substr(0, 99), "Long"},
        {"dotted model name", "Start", "Dots", "start.v2", "Start", "Dots"},
        {"dot in a folder", "Folder", "Dots", "a.b\\c", "Folder", "Dots"},
        {"model folder inside the name", "Inner", "Gx", "props\\datagx\\tree", "Inner", "Gx"},
        {"both", "Both", "Gx", "x\\datagx\\y.z", "Both", "Gx"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        eggLists.clear();
        enEgg* written = enEgg::constructInList(*eggLists.createList(enName(c.listName.c_str())));
        written->name = enName(c.eggName.c_str());
        written->modelName3d = enName(c.model);
        written->imageBank2d = enName(c.model);
        written->slots[0].name = enName(QuickRestarterAI::kClass);
        auto params = std::make_unique<enXmlElement>(enName("Broker"));
        enParamNode(params.get()).setInt("Laps", 5);
        // Differs from the default of 1, so a value taken from the class instead of the file would
        // show.
        written->slots[0].setParams(std::move(params));

        std::string first;
        {
            enLogCapture log; // cut names are logged
            first = savedText();
        }
        const std::unique_ptr<enXmlElement> parsed = parseXml(first);
        ASSERT_NE(parsed, nullptr) << first;
        eggLists.clear();
        ASSERT_TRUE(readEggListsV4(*parsed));

        const enEgg* read = egg(c.readListName.c_str());
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->name.getText(), c.readEggName.c_str());
        EXPECT_STREQ(read->modelName3d.getText(), c.model);
        EXPECT_STREQ(read->imageBank2d.getText(), c.model);
        std::int32_t laps = 0;
        ASSERT_NE(read->slots[0].getParams(), nullptr);
        EXPECT_TRUE(enParamNode(read->slots[0].getParams()).getInt("Laps", laps));
        EXPECT_EQ(laps, 5);
        // Loaded and saved again, nothing more is lost.
        EXPECT_EQ(savedText(), first);
    }
}

TEST_F(enEggListXmlTest, AVersionOneSlotOfABehaviourNamedWithABlankSavesAFileThatReadsBack)
{
    auto eggElement = v1Egg("Restart", 3.0f, 3.0f);
    delete eggElement->getLastChild();
    // Puts the blank-named class in place of the four Null slots, with Speed 8, a value the class
    // does not have.
    addAIList(*eggElement, {QuickRestarterAI::kClass}, 8.0f);
    const auto root = section("EggLists", "VersionOne", eggs(std::move(eggElement)));
    ASSERT_TRUE(readEggListsV1(*root));

    const std::string text = savedText();
    const std::unique_ptr<enXmlElement> parsed = parseXml(text);
    ASSERT_NE(parsed, nullptr) << text;
    // Registered after the save, so the version 1 reading and the writing do not rely on this
    // registration, while the version 4 reading finds the class.
    enAIList::instance().registerPrototype(std::make_unique<QuickRestarterAI>());
    eggLists.clear();
    ASSERT_TRUE(readEggListsV4(*parsed));
    const enEgg* read = egg("VersionOne");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->slots[0].name, enName(QuickRestarterAI::kClass));
    ASSERT_NE(read->slots[0].getParams(), nullptr);
    // The class's default Laps 1 is all that is left; the stored Speed 8 is gone, as the class has
    // no such value.
    EXPECT_EQ(describeXml(read->slots[0].getParams()), "Broker [Value Name='Laps' Type='Int' Value='1']");
    EXPECT_EQ(read->modelName3d, enName("props\\tree"));
}

TEST_F(enEggListXmlTest, NoListEntriesWriteNoSection)
{
    // Null, not an empty section, so callers of writeEggLists have to check before using the
    // result.
    EXPECT_EQ(writeEggLists(), nullptr);
}

TEST_F(enEggListXmlTest, BrokenEggKeepsWhatWasReadAndADefaultEgg)
{
    auto broken = laterEgg(4, "Broken");
    // Without "en3d Matrix" the egg stops after the model name.
    for (enXmlElement* child = broken->getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        // The match comes before AI_List, which has no attribute 0 to look at, so the loop does
        // not get that far.
        if (child->getAttribute(0).value == enName("en3d Matrix"))
        {
            delete child;
            // The loop must end here: its step would read the next sibling from the deleted
            // element.
            break;
        }
    }
    auto root = section("EggLists_Version4", "Partial", eggs(laterEgg(4, "Good"), std::move(broken), laterEgg(4, "After")));
    auto secondList = makeElement("List");
    secondList->addAttribute(enName("Name"), enName("NeverRead"));
    root->appendChild(std::move(secondList));

    EXPECT_FALSE(readEggListsV4(*root));

    enEggList* list = eggLists.getList(enName("Partial"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 2) << "the egg after the broken one is not read";
    EXPECT_EQ(list->getEgg(0)->name, enName("Good"));
    const enEgg* partial = list->getEgg(1);
    EXPECT_EQ(partial->name, enName("Broken"));
    EXPECT_EQ(partial->modelName3d, enName("cars\\car7")) << "values before the missing one stay";
    // The 3D flags are stored behind the missing matrix, so they keep the egg's defaults; the
    // stored values would have given Interpolated and ZBuffered.
    EXPECT_EQ(partial->flags3d, enEgg::kDefaultPartFlags);
    EXPECT_EQ(eggLists.getList(enName("NeverRead")), nullptr);
}

TEST_F(enEggListXmlTest, MalformedElementsStopTheReading)
{
    const struct
    {
        const char* name;
        void (*spoil)(enXmlElement& root);
        // One in all five rows, even for the egg with the wrong tag: the reader puts the egg into
        // its list before it refuses the element, and leaves it there on failure.
        int eggsMade;
    } cases[] = {
        {"list without attributes", [](enXmlElement& root) { root.getFirstChild()->setTag(enName("List")); 
            // The good list is read in full before the nameless one stops the reading, hence the
            // one egg. release() hands the element over to the tree.
            auto bare = makeElement("List"); root.insertChild(bare.release(), nullptr); }, 1},
        {"egg of another tag", [](enXmlElement& root) { root.getFirstChild()->getFirstChild()->setTag(enName("Ogg")); }, 1},
        {"AI_List not last", [](enXmlElement& root) {
            root.getFirstChild()->getFirstChild()->appendChild(makeElement("Trailer")); }, 1},
        {"AI without children", [](enXmlElement& root) {
            enXmlElement* aiList = root.getFirstChild()->getFirstChild()->getLastChild();
            // These eggs have no Params, so AI Name is the AI's sole child and deleting it leaves
            // the AI empty.
            delete aiList->getFirstChild()->getFirstChild(); }, 1},
        {"AI Name with too few attributes", [](enXmlElement& root) {
            enXmlElement* ai = root.getFirstChild()->getFirstChild()->getLastChild()->getFirstChild();
            delete ai->getFirstChild();
            auto value = makeElement("Value");
            // The Name is there but not the Type and Value that a full element carries, so the
            // reader must count the attributes before it takes the value.
            value->addAttribute(enName("Name"), enName("AI Name"));
            ai->insertChild(value.release()); }, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        eggLists.clear();
        auto root = section("EggLists_Version4", "Spoilt", eggs(laterEgg(4, "Egg")));
        c.spoil(*root);
        enLogCapture log;
        EXPECT_FALSE(readEggListsV4(*root));
        EXPECT_EQ(log.text(), "") << "readers log nothing";
        ASSERT_NE(eggLists.getList(enName("Spoilt")), nullptr);
        EXPECT_EQ(eggLists.getList(enName("Spoilt"))->getCount(), c.eggsMade);
    }
}

} // namespace
