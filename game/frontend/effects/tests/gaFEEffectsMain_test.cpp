// The menu effects behaviour and its pool: the 320 entities, the choice of
// kind by weight, the nine slots, pausing while effects are hidden, a pool
// run dry, and the end that kills group 1.

#include "game/frontend/effects/gaFEEffectsMain.h"

#include "game/frontend/effects/gaFEEffect.h"
#include "game/frontend/effects/gaFEEffectBlockGrid.h"
#include "game/frontend/effects/gaFEEffectBlockSwirl.h"
#include "game/frontend/effects/gaFEEffectNumbers.h"
#include "game/frontend/effects/gaFEEffectPool.h"
#include "game/frontend/effects/gaFEEffectSquareLine.h"
#include "game/frontend/effects/gaFEEffectSquareZoom.h"
#include "game/frontend/effects/tests/gaFEEffectsScriptedRandom.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"
#include "game/race/data/gaFrontendSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>

// The fixture puts the behaviour on a root entity of its own and keeps plain pointers to what it
// handed over. The entity owns the behaviour and the behaviour owns the random source, so both
// pointers go stale once AI slot 3 is replaced.
class gaFEEffectsMainTest : public gaFrontendTestWorld
{
protected:
    // The scripted source goes in before setAI, so draws made from then on are already scripted.
    // The plain pointers are read before each std::move, because the unique_ptr is null
    // afterwards. With no fractions queued, every range draw uses the fallback: 0.5 gives the
    // middle of a float range.
    gaFEEffectsMain* startEffects(float fallback = 0.5f)
    {
        m_entity = makeRootEntity(false);
        auto effects = std::make_unique<gaFEEffectsMain>();
        auto random = std::make_unique<gaFEEffectsScriptedRandom>();
        random->fallback = fallback;
        m_random = random.get();
        effects->setRandom(std::move(random));
        gaFEEffectsMain* raw = effects.get();
        m_entity->setAI(3, std::move(effects));
        return raw;
    }
    // Calls update directly, so one step is exactly one update of the behaviour. The show setting
    // lives in a shared instance and would outlast a step, so each step sets it again.
    void step(gaFEEffectsMain* effects, bool shown = true)
    {
        gaFrontendSettings::instance().setShowEffects(shown);
        effects->update(*m_entity);
    }
    // A reference may hold no entity, as when the pool has run dry; that counts as not shown.
    static bool effectsShown(const enEntityRef& entity)
    {
        return entity && (entity->get2d()->flags & en2d::kVisible) != 0;
    }

    enEntity* m_entity = nullptr;
    gaFEEffectsScriptedRandom* m_random = nullptr;
};

TEST_F(gaFEEffectsMainTest, StartMakesThreeHundredAndTwentyHiddenEntitiesOfGroupOne)
{
    gaFEEffectsMain* effects = startEffects();
    const gaFEEffectPool& pool = *effects->getPool();
    ASSERT_EQ(pool.all().size(), 320u);
    std::map<std::string, int> names;
    for (const enEntityRef& entity : pool.all())
    {
        ASSERT_TRUE(entity);
        ++names[entity->getName().getText()];
        EXPECT_EQ(entity->getGroup(), 1);
        EXPECT_EQ(entity->getDrawPriority(), 4);
        const en2d& part = *entity->get2d();
        EXPECT_EQ(part.flags & (en2d::kVisible | en2d::kZBuffered), 0);
        EXPECT_NE(part.flags & en2d::kInterpolated, 0);
        // Blocks and squares start with a single code in their last run, while digits start with
        // none.
        const bool shape = std::string(entity->getName().getText()) != "digit";
        EXPECT_EQ(part.getRuns().back().codes.size(), shape ? 1u : 0u);
    }
    EXPECT_EQ(names, (std::map<std::string, int>{{"block", 120}, {"square", 120}, {"digit", 80}}));
    enName whiteBlock;
    whiteBlock.setFromPath("Frontend/Effects/whiteblock");
    EXPECT_EQ(pool.freeList(gaFEEffectPool::kBlock).front()->get2d()->getRuns().back().imageBank, whiteBlock);
}

// The draws sit 0.0005 either side of a boundary: 0.5995 must still give a line and 0.6005 already
// a swirl, and likewise 1.1845 a zoom and 1.1855 a grid.
TEST_F(gaFEEffectsMainTest, ADrawJustBelowEachThresholdChoosesTheKindBelowIt)
{
    gaFEEffectsMain* effects = startEffects();
    const struct
    {
        float draw;
        const std::type_info& kind;
    } cases[] = {{0.5995f, typeid(gaFEEffectSquareLine)},   {1.0995f, typeid(gaFEEffectBlockSwirl)},
                 {1.1345f, typeid(gaFEEffectNumbers)},      {1.1845f, typeid(gaFEEffectSquareZoom)},
                 {1.7845f, typeid(gaFEEffectBlockGrid)},    {0.6005f, typeid(gaFEEffectBlockSwirl)},
                 {1.1855f, typeid(gaFEEffectBlockGrid)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.draw);
        // The scripted source multiplies its fraction by the width of the range, so dividing by
        // the total weight first makes a draw from 0 to that total come out as c.draw, apart from
        // float rounding.
        m_random->fractions = {c.draw / gaFEEffectsMain::kTotalWeight};
        const std::unique_ptr<gaFEEffect> effect = effects->chooseEffect(*effects->getPool());
        // typeid needs the object itself to report its real class; applied to the unique_ptr it
        // would name the pointer type.
        const gaFEEffect& made = *effect;
        EXPECT_EQ(typeid(made), c.kind);
    }
}

TEST_F(gaFEEffectsMainTest, TheFirstUpdateFillsAllNineSlotsAndHiddenEffectsWait)
{
    gaFEEffectsMain* effects = startEffects();
    step(effects);
    std::int32_t counts[gaFEEffectsMain::kSlotCount];
    for (int slot = 0; slot < gaFEEffectsMain::kSlotCount; ++slot)
    {
        ASSERT_NE(effects->getSlot(slot), nullptr) << slot;
        counts[slot] = effects->getSlot(slot)->getUpdateCount();
        EXPECT_EQ(counts[slot], 1);
    }
    const auto anyShown = [&] {
        for (const enEntityRef& entity : effects->getPool()->all())
            if (effectsShown(entity))
                return true;
        return false;
    };
    EXPECT_TRUE(anyShown());

    // Two hidden updates in a row, so that hiding has to hold and not just skip one update.
    step(effects, false);
    step(effects, false);
    EXPECT_FALSE(anyShown());
    for (int slot = 0; slot < gaFEEffectsMain::kSlotCount; ++slot)
        EXPECT_EQ(effects->getSlot(slot)->getUpdateCount(), counts[slot]) << "no effect advances";

    // Showing again resumes where the effects stopped: the count goes from 1 to 2, not to 4, so
    // the hidden updates are not made up for.
    step(effects);
    EXPECT_TRUE(anyShown());
    for (int slot = 0; slot < gaFEEffectsMain::kSlotCount; ++slot)
        EXPECT_EQ(effects->getSlot(slot)->getUpdateCount(), counts[slot] + 1);
}

TEST_F(gaFEEffectsMainTest, NineLargeGridsRunThePoolDryAndGetNoneForTheRest)
{
    // Every draw near the top: nine grids of 8 x 8 blocks.
    gaFEEffectsMain* effects = startEffects(0.999f);
    step(effects);
    std::size_t held = 0;
    std::size_t none = 0;
    for (int slot = 0; slot < gaFEEffectsMain::kSlotCount; ++slot)
    {
        const gaFEEffect* grid = effects->getSlot(slot);
        ASSERT_NE(dynamic_cast<const gaFEEffectBlockGrid*>(grid), nullptr);
        ASSERT_EQ(grid->entities().size(), 64u);
        for (const enEntityRef& entity : grid->entities())
            (entity ? held : none) += 1;
    }
    EXPECT_EQ(held, 120u);
    // Nine grids ask for 9 x 64 = 576 blocks and the pool has 120, so 456 places in their lists
    // hold no entity.
    EXPECT_EQ(none, 9u * 64u - 120u);
    EXPECT_EQ(effects->getPool()->freeCount(gaFEEffectPool::kBlock), 0u);
    EXPECT_EQ(effects->getPool()->freeCount(gaFEEffectPool::kSquare), 120u);

    // The first grid ends and gives its 64 blocks back; the next update fills its slot.
    const std::int32_t life = static_cast<const gaFEEffectBlockGrid*>(effects->getSlot(0))->getLife();
    // Starts at 1 because the step above already used one update of the life. The life is read
    // before the loop, since the grid is gone from its slot after it.
    for (std::int32_t i = 1; i < life; ++i)
        step(effects);
    EXPECT_EQ(effects->getSlot(0), nullptr);
    EXPECT_EQ(effects->getPool()->freeCount(gaFEEffectPool::kBlock), 120u) << "every grid ended together";
}

// There is no fixture here, so the entity manager is cleared by hand on both sides. The inner
// braces destroy the list and the pool before the second clear.
TEST(gaFEEffectPoolTest, BlocksAreTakenFromTheFrontAndGivenBackToTheEnd)
{
    enEntityManager::instance().clear();
    {
        gaFEEffectPool pool;
        const std::deque<enEntityRef>& free = pool.freeList(gaFEEffectPool::kBlock);
        const enEntity* first = free[0].get();
        const enEntity* second = free[1].get();
        gaFEEntityList list;
        pool.acquire(gaFEEffectPool::kBlock, 2, list);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].get(), first);
        EXPECT_EQ(list[1].get(), second);
        EXPECT_EQ(list[0]->get2d()->flags & en2d::kInterpolated, 0) << "a taken shape starts without blending";
        // Made visible by hand so that the last check proves release hides the entity.
        list[0]->get2d()->flags |= en2d::kVisible;
        list.emplace_back(); // a none from a dry pool is skipped
        pool.release(gaFEEffectPool::kBlock, list);
        ASSERT_EQ(free.size(), 120u);
        // The 118 blocks left fill places 0 to 117. The list goes back from its end, so the second
        // block lands at 118 and the first at 119.
        EXPECT_EQ(free[118].get(), second);
        EXPECT_EQ(free[119].get(), first);
        EXPECT_EQ(first->get2d()->flags & en2d::kVisible, 0);
    }
    enEntityManager::instance().clear();
}

TEST_F(gaFEEffectsMainTest, DestroyKillsEveryEntityOfGroupOne)
{
    gaFEEffectsMain* effects = startEffects();
    step(effects);
    // Addresses are saved now because the pool cannot be asked for them once the behaviour is
    // gone.
    std::vector<const enEntity*> made;
    for (const enEntityRef& entity : effects->getPool()->all())
        made.push_back(entity.get());
    // This entity shares the group but never came from the pool, so its death shows that the kill
    // goes by group and not by the pool's list.
    auto* stranger = new enEntity;
    stranger->setGroup(1);
    enEntityManager::instance().tick();
    // Emptying the slot destroys the behaviour; effects and m_random must not be used after this.
    m_entity->setAI(3, nullptr);
    for (const enEntity* entity : made)
        ASSERT_TRUE(entity->isKilled());
    EXPECT_TRUE(stranger->isKilled());
    EXPECT_FALSE(m_entity->isKilled());
}
