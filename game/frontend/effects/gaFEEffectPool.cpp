/*
 * Makes the shapes once and lends them out through one queue per kind: acquire takes from the
 * front, release adds to the back. m_all refers to every entity whether lent or not, so hideAll
 * also reaches those in use. Effects must release their shapes before the pool is deleted, since
 * its destructor kills just what lies in the queues.
 */
#include "game/frontend/effects/gaFEEffectPool.h"

#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

#include <memory>

namespace
{
constexpr const char* kBankPaths[] = {"Frontend/Effects/whiteblock", "Frontend/Effects/whitesquare"};
constexpr std::uint16_t kShapeCode = 0;

void setFlag(enEntity& entity, std::uint8_t flag, bool on)
{
    if (en2d* part = entity.get2d())
        part->flags = static_cast<std::uint8_t>(on ? part->flags | flag : part->flags & ~flag);
}
} // namespace

gaFEEffectPool::gaFEEffectPool()
{
    for (int kind = 0; kind < kKindCount; ++kind)
        m_names[static_cast<std::size_t>(kind)] = enName(kNames[static_cast<std::size_t>(kind)]);
    for (std::size_t bank = 0; bank < m_banks.size(); ++bank)
        m_banks[bank].setFromPath(kBankPaths[bank]);

    m_all.reserve(kCounts[0] + kCounts[1] + kCounts[2]);
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        for (std::int32_t i = 0; i < kCounts[static_cast<std::size_t>(kind)]; ++i)
        {
            auto part = std::make_unique<en2d>();
            // Digits get no bank or code here, as the number strip sets both in each update. The
            // test also keeps the index in range, m_banks having entries for kinds 0 and 1 alone.
            if (kind != kDigit)
            {
                part->setRunImageBank(m_banks[static_cast<std::size_t>(kind)]);
                part->appendCode(kShapeCode);
            }
            part->flags = static_cast<std::uint8_t>(part->flags & ~(en2d::kVisible | en2d::kZBuffered));
            auto* entity = new enEntity;
            entity->setGroup(kGroup);
            entity->set2d(std::move(part));
            entity->setName(m_names[static_cast<std::size_t>(kind)]);
            entity->setDrawPriority(kDrawPriority);
            m_free[kind].emplace_back(entity);
            m_all.emplace_back(entity);
        }
    }
}

gaFEEffectPool::~gaFEEffectPool()
{
    for (const auto& list : m_free)
    {
        for (const enEntityRef& entity : list)
        {
            if (entity)
                entity->kill();
        }
    }
}

void gaFEEffectPool::acquire(Kind kind, std::int32_t n, gaFEEntityList& list)
{
    std::deque<enEntityRef>& free = m_free[kind];
    for (std::int32_t i = 0; i < n; ++i)
    {
        if (free.empty())
        {
            // The list grows by n even in a shortage: asking for 10 with 7 free adds 7 entities
            // and 3 none entries, so callers can index it by shape.
            list.emplace_back();
            continue;
        }
        enEntity* entity = free.front().get();
        free.pop_front();
        if (entity)
            setFlag(*entity, en2d::kInterpolated, false);
        list.emplace_back(entity);
    }
}

void gaFEEffectPool::release(Kind kind, const gaFEEntityList& list)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        // A none entry stands for a shape the pool could not supply; queued, it would later be
        // handed out in place of a real one.
        if (!*it)
            continue;
        setFlag(*it->get(), en2d::kVisible, false);
        m_free[kind].push_back(*it);
    }
}

void gaFEEffectPool::hideAll()
{
    for (const enEntityRef& entity : m_all)
    {
        if (entity)
            setFlag(*entity.get(), en2d::kVisible, false);
    }
}
