// The behaviour registry: behaviours made by class name with their class
// defaults, parameters read from and written to elements, unknown names,
// duplicates and clearing.

#include "framework/entities/enAIList.h"

#include "core/broker/enParamNode.h"
#include "core/tests/enLogCapture.h"
#include "framework/tests/enEntityTestTools.h"

#include <gtest/gtest.h>

namespace
{

constexpr const char* kSoundClass = "TestSoundSource";

// A behaviour with parameters of three types and non-zero class defaults.
class TestSoundSource : public enAI
{
public:
    TestSoundSource() : enAI(enName(kSoundClass)) {}

    // Makes a default-constructed object rather than a copy of this one, so later changes to a
    // registered prototype do not reach the behaviours made from it.
    std::unique_ptr<enAI> create() const override { return std::make_unique<TestSoundSource>(); }

    std::unique_ptr<enXmlElement> writeParams() const override
    {
        // The element's tag is the class name, and its keys must match those in readParams for a
        // written behaviour to read back.
        auto element = std::make_unique<enXmlElement>(getClassName());
        enParamNode node(element.get());
        node.setString("Sound", sound);
        node.setFloat("Min Distance", minDistance);
        node.setInt("Channels", channels);
        return element;
    }

    void readParams(enEntity* entity, const enXmlElement& params) override
    {
        // Recorded so the tests can tell whether parameters were read, and for which entity.
        readFor = entity;
        const enParamNode node(&params);
        // The results are not checked, because a missing key still overwrites the field with the
        // default of its type: 0 for a float, not the 10 set by the class.
        node.getString("Sound", sound);
        node.getFloat("Min Distance", minDistance);
        node.getInt("Channels", channels);
    }

    void start(enEntity&) override { started += 1; }

    enName sound{"engine"};
    float minDistance = 10.0f;
    std::int32_t channels = 2;
    int started = 0;
    enEntity* readFor = nullptr;
};

class enAIListTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        // The registry is one shared instance, so it is cleared before and after each test;
        // prototypes left by another test would change counts and lookups.
        registry.clear();
    }
    void TearDown() override
    {
        registry.clear();
        EntityTest::TearDown();
    }

    enAIList& registry = enAIList::instance();
};

TEST_F(enAIListTest, MakesABehaviourOfTheClassWithItsClassDefaults)
{
    // Registered first so that a lookup which simply took the first prototype would fail the test.
    registry.registerPrototype(std::make_unique<enAI>(enName("Other")));
    auto prototype = std::make_unique<TestSoundSource>();
    TestSoundSource* registered = prototype.get();
    registry.registerPrototype(std::move(prototype));
    // Changed after registering: the behaviour made below must have 10 and "engine", not 99 and
    // "changed".
    registered->minDistance = 99.0f;
    registered->sound = enName("changed");

    std::unique_ptr<enAI> made = registry.create(enName(kSoundClass));
    auto* sound = dynamic_cast<TestSoundSource*>(made.get());
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound, registered);
    EXPECT_EQ(sound->minDistance, 10.0f);
    EXPECT_EQ(sound->sound, enName("engine"));
    // A behaviour that is not in a slot has the index -1.
    EXPECT_EQ(sound->getIndex(), -1);
    EXPECT_EQ(registry.find(enName(kSoundClass)), registered);
}

TEST_F(enAIListTest, ReadsParametersAndAMissingKeyGivesTheTypeDefault)
{
    registry.registerPrototype(std::make_unique<TestSoundSource>());
    enXmlElement params{enName(kSoundClass)};
    enParamNode node(&params);
    node.setString("Sound", enName("waterfall"));
    node.setInt("Channels", 1);
    // "Min Distance" is left out on purpose, for the last check of this test.
    enEntity* entity = new enEntity;

    ASSERT_TRUE(registry.createInSlot(*entity, 2, enName(kSoundClass), &params));
    auto* sound = dynamic_cast<TestSoundSource*>(entity->getAI(2));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->readFor, entity);
    // Placing the behaviour in the slot also starts it, exactly once; the test never calls start
    // itself.
    EXPECT_EQ(sound->started, 1);
    EXPECT_EQ(sound->sound, enName("waterfall"));
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->minDistance, 0.0f) << "missing key: type default, not class default";
}

TEST_F(enAIListTest, WrittenParametersReadBackIntoAFreshBehaviour)
{
    TestSoundSource source;
    source.sound = enName("river");
    source.minDistance = 2.5f;
    source.channels = 6;
    std::unique_ptr<enXmlElement> params = source.writeParams();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->getTag(), enName(kSoundClass));
    // One child for each parameter: sound, distance and channels.
    EXPECT_EQ(params->countChildren(), 3);

    TestSoundSource copy;
    // This class only stores the entity pointer, so null will do here. All three values differ
    // from the class defaults, so a key that was not read would show.
    copy.readParams(nullptr, *params);
    EXPECT_EQ(copy.sound, enName("river"));
    EXPECT_EQ(copy.minDistance, 2.5f);
    EXPECT_EQ(copy.channels, 6);
}

TEST_F(enAIListTest, WithoutParametersTheClassDefaultsStay)
{
    registry.registerPrototype(std::make_unique<TestSoundSource>());
    enEntity* entity = new enEntity;
    ASSERT_TRUE(registry.createInSlot(*entity, 0, enName(kSoundClass), nullptr));
    auto* sound = dynamic_cast<TestSoundSource*>(entity->getAI(0));
    ASSERT_NE(sound, nullptr);
    // With null parameters readParams is not called at all, which is why the distance stays at 10
    // instead of becoming 0.
    EXPECT_EQ(sound->readFor, nullptr);
    EXPECT_EQ(sound->minDistance, 10.0f);
}

TEST_F(enAIListTest, UnknownClassMakesNothingSilentlyAndTheSlotStaysEmpty)
{
    registry.registerPrototype(std::make_unique<TestSoundSource>());
    enEntity* entity = new enEntity;
    enXmlElement params{enName("NoSuchBehaviour")};

    // Captures the log from here on, so the last check covers create, find and createInSlot
    // together.
    enLogCapture log;
    EXPECT_EQ(registry.create(enName("NoSuchBehaviour")), nullptr);
    EXPECT_EQ(registry.find(enName("NoSuchBehaviour")), nullptr);
    // Parameters are passed to show that their presence makes no difference when the class is
    // unknown.
    EXPECT_FALSE(registry.createInSlot(*entity, 1, enName("NoSuchBehaviour"), &params));
    EXPECT_EQ(entity->getAI(1), nullptr);
    EXPECT_TRUE(log.writes.empty());
}

TEST_F(enAIListTest, EmptyRegistryMakesNothing)
{
    EXPECT_EQ(registry.getCount(), 0);
    EXPECT_EQ(registry.create(enName(kSoundClass)), nullptr);
    // The empty name gets the same answer as a name that was never registered.
    EXPECT_EQ(registry.create(enName()), nullptr);
}

TEST_F(enAIListTest, FirstOfTwoPrototypesWithOneClassNameWins)
{
    auto first = std::make_unique<TestSoundSource>();
    first->setIndex(1);
    const enAI* firstRegistered = first.get();
    registry.registerPrototype(std::move(first));
    // A plain enAI under the same class name, so the cast below can tell which of the two
    // prototypes made the behaviour.
    registry.registerPrototype(std::make_unique<enAI>(enName(kSoundClass)));

    EXPECT_EQ(registry.find(enName(kSoundClass)), firstRegistered);
    EXPECT_NE(dynamic_cast<TestSoundSource*>(registry.create(enName(kSoundClass)).get()), nullptr);
}

TEST_F(enAIListTest, ClearDestroysThePrototypesAndKeepsTheStorage)
{
    for (const char* name : {"A", "B", "C"})
        registry.registerPrototype(std::make_unique<enAI>(enName(name)));
    // Read while the prototypes are registered, to compare with the capacity after clearing.
    const int capacity = registry.getCapacity();
    EXPECT_EQ(registry.getCount(), 3);
    // Prototypes are kept in the order of registration, so index 1 is the second one.
    EXPECT_EQ(registry.getPrototype(1).getClassName(), enName("B"));

    registry.clear();
    EXPECT_EQ(registry.getCount(), 0);
    EXPECT_EQ(registry.getCapacity(), capacity);
    // A count of 0 alone would not show that lookups forget the names too.
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(registry.find(enName(name)), nullptr) << name;
}

TEST_F(enAIListTest, TheBaseWritesNoParametersAndCreatesABareBehaviour)
{
    enAI base{enName("Plain")};
    // Any index but -1 will do: the behaviour made below takes over the class name but starts
    // without a slot.
    base.setIndex(5);
    EXPECT_EQ(base.writeParams(), nullptr);
    std::unique_ptr<enAI> made = base.create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getClassName(), enName("Plain"));
    EXPECT_EQ(made->getIndex(), -1);
}

} // namespace
