#include "framework/entities/enEntitySorter.h"

#include "core/graphics/enHardwareServices.h"
#include "core/text/enLog.h"
#include "framework/entities/enEntity.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>

namespace
{

// The full sort's rank: the draw priority (eight bits) above the distance
// (its 32 bits turned to rise with the value), complemented, so that the rank
// rises along the list. Sorted by it in eight-bit digits, least significant
// first; stable, as the merge sort it stands for.
constexpr int kRankDigits = 5;
constexpr int kDigitBits = 8;
constexpr std::size_t kDigitValues = 1u << kDigitBits;
constexpr std::uint32_t kSignBit = 0x80000000u;
constexpr int kPriorityBias = 128;

std::uint64_t drawRank(int priority, float distanceSquared)
{
    // The sort's compare takes -0 for +0.
    std::uint32_t bits = distanceSquared == 0.0f ? 0u : std::bit_cast<std::uint32_t>(distanceSquared);
    bits = (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
    const auto level = static_cast<std::uint64_t>(static_cast<std::uint8_t>(priority + kPriorityBias));
    return ~((level << 32) | bits) & ((std::uint64_t{1} << (kRankDigits * kDigitBits)) - 1);
}

// The camera's eye, where the sorts measure from; nothing in a sort moves it.
geF3v eyeOf(int camera)
{
    return enCameraManager::instance().getCamera(camera).current.position();
}

// The squared distance from the eye to a position.
float distanceSquared(const geF3v& eye, const geF3v& position)
{
    return (position - eye).lengthSquared();
}

// The full sort measures to the 3D part; the per-step pass to the 2D part
// when there is one.
geF3v sortPosition(const enEntity& entity)
{
    return entity.get3d().getMatrix().position();
}

geF3v refinePosition(const enEntity& entity)
{
    const en2d* part2d = entity.get2d();
    return part2d ? part2d->matrix.position() : entity.get3d().getMatrix().position();
}

bool comesBefore(int priorityA, float distanceA, int priorityB, float distanceB)
{
    return priorityA > priorityB || (priorityA == priorityB && distanceA > distanceB);
}

} // namespace

enEntitySorter::~enEntitySorter() = default;

void enEntitySorter::add(enEntity& entity)
{
    for (int camera = 0; camera < kListCount; ++camera)
    {
        // Link 0 of a killed entity holds it on the kill list.
        if (camera == 0 && entity.isKilled())
            continue;
        enEntityLink& link = entity.m_sorterLinks[camera];
        if (m_adding)
        {
            insertByPriority(camera, link, entity.getDrawPriority());
            continue;
        }
        link.insertBefore(m_lists[camera]);
        enEntityLink* front = link.getPrevious();
        while (front != &m_lists[camera] && front->getOwner()->getDrawPriority() < entity.getDrawPriority())
            front = front->getPrevious();
        link.insertAfter(*front);
    }
}

void enEntitySorter::beginAdding()
{
    m_adding = true;
    for (TailSteps& tail : m_tails)
    {
        tail.steps.clear();
        tail.walkedTo = nullptr;
    }
}

void enEntitySorter::endAdding()
{
    m_adding = false;
}

// The walk of add stops behind the last entity whose priority is at least
// the new one's. That entity is always a step (none behind it ranks as
// high), so the steps answer the walk, and each link is walked once a batch.
void enEntitySorter::insertByPriority(int camera, enEntityLink& link, int priority)
{
    enEntityLink& head = m_lists[camera];
    TailSteps& tail = m_tails[camera];
    std::vector<enEntityLink*>& steps = tail.steps;
    const auto priorityOf = [](const enEntityLink* step) { return int(step->getOwner()->getDrawPriority()); };
    const auto below = [&](const enEntityLink* step, int wanted) { return priorityOf(step) < wanted; };

    if (steps.empty() || priorityOf(steps.back()) < priority)
    {
        enEntityLink* at = tail.walkedTo == nullptr ? head.getPrevious() : tail.walkedTo->getPrevious();
        for (; tail.walkedTo != &head; at = at->getPrevious())
        {
            tail.walkedTo = at;
            if (at == &head)
                break;
            if (steps.empty() || priorityOf(at) > priorityOf(steps.back()))
            {
                steps.push_back(at);
                if (priorityOf(at) >= priority)
                    break;
            }
        }
    }

    const auto found = std::lower_bound(steps.begin(), steps.end(), priority, below);
    if (found == steps.end())
    {
        link.insertAfter(head);
        steps.push_back(&link);
        return;
    }
    link.insertAfter(**found);
    // The new entity outranks everything behind it, so it is a step; the one
    // it follows stops being one when their priorities are equal.
    if (priorityOf(*found) == priority)
        *found = &link;
    else
        steps.insert(found, &link);
}

void enEntitySorter::sort()
{
    const int inUse = enCameraManager::instance().getCamerasInUse();
    for (int camera = 0; camera < inUse; ++camera)
    {
        if (m_dirty)
            fullSort(camera);
        else
            refine(camera);
    }
    m_dirty = false;
}

void enEntitySorter::fullSort(int camera)
{
    enEntityLink& head = m_lists[camera];
    m_items.clear();
    bool anyNaN = false;
    const geF3v eye = eyeOf(camera);
    for (enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
    {
        enEntity* entity = link->getOwner();
        const float distance = distanceSquared(eye, sortPosition(*entity));
        anyNaN |= std::isnan(distance);
        m_items.push_back({distance, entity->getDrawPriority(), entity});
    }
    if (anyNaN)
    {
        // Merge sort: a NaN distance cannot make it run out of the array.
        std::stable_sort(m_items.begin(), m_items.end(), [](const SortItem& a, const SortItem& b) {
            return comesBefore(a.priority, a.distanceSquared, b.priority, b.distanceSquared);
        });
    }
    else
    {
        sortByRank();
    }
    for (auto item = m_items.rbegin(); item != m_items.rend(); ++item)
        item->entity->m_sorterLinks[camera].insertAfter(head);
}

// Linear in the count, where the merge sort grows with its logarithm; the
// same order for distances that are numbers.
void enEntitySorter::sortByRank()
{
    const auto rankOf = [](const SortItem& item) { return drawRank(item.priority, item.distanceSquared); };
    const auto digitOf = [](std::uint64_t rank, int digit) {
        return static_cast<std::size_t>((rank >> (digit * kDigitBits)) & (kDigitValues - 1));
    };
    std::array<std::array<std::uint32_t, kDigitValues>, kRankDigits> counts{};
    for (const SortItem& item : m_items)
    {
        const std::uint64_t rank = rankOf(item);
        for (int digit = 0; digit < kRankDigits; ++digit)
            ++counts[digit][digitOf(rank, digit)];
    }

    m_sortScratch.resize(m_items.size());
    for (int digit = 0; digit < kRankDigits; ++digit)
    {
        std::array<std::uint32_t, kDigitValues>& count = counts[digit];
        // A digit all items share leaves the order as it is.
        if (std::find(count.begin(), count.end(), static_cast<std::uint32_t>(m_items.size())) != count.end())
            continue;
        std::uint32_t start = 0;
        for (std::uint32_t& bucket : count)
            start += std::exchange(bucket, start);
        for (const SortItem& item : m_items)
            m_sortScratch[count[digitOf(rankOf(item), digit)]++] = item;
        m_items.swap(m_sortScratch);
    }
}

void enEntitySorter::refine(int camera)
{
    enEntityLink& head = m_lists[camera];
    enEntityLink* current = head.getNext();
    if (current == &head)
        return;
    const geF3v eye = eyeOf(camera);
    float currentDistance = distanceSquared(eye, refinePosition(*current->getOwner()));
    for (enEntityLink* next = current->getNext(); next != &head; next = current->getNext())
    {
        const float nextDistance = distanceSquared(eye, refinePosition(*next->getOwner()));
        const int currentPriority = current->getOwner()->getDrawPriority();
        const int nextPriority = next->getOwner()->getDrawPriority();
        if (comesBefore(nextPriority, nextDistance, currentPriority, currentDistance))
        {
            // The current entity keeps moving back along the list.
            next->insertBefore(*current);
        }
        else
        {
            current = next;
            currentDistance = nextDistance;
        }
    }
}

void enEntitySorter::drawView(int view, bool firstView)
{
    assert(view >= 0 && view < kListCount);
    if (view < 0 || view >= kListCount)
        return;
    enHardware& renderer = enHardwareServices::instance().getRenderer();
    renderer.setCamera(&enCameraManager::instance().getCamera(view));
    const enEntityLink& head = m_lists[view];
    for (enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
    {
        enEntity* entity = link->getOwner();
        if (!entity->isKilled())
            renderer.drawEntity(entity, firstView);
    }
}

void enEntitySorter::dump() const
{
    logPrintf("enEntitySorter:\n");
    const enEntityLink& head = m_lists[0];
    for (enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
    {
        const enEntity* entity = link->getOwner();
        const char* name = entity->getName().getText();
        const geF3v position = entity->get3d().getMatrix().position();
        logPrintf("  Entity [%p] Name [%s] DrawPriority [%d] Group [%d] Pos [%f %f %f]\n",
            static_cast<const void*>(entity), name ? name : "", entity->getDrawPriority(), entity->getGroup(),
            position.x, position.y, position.z);
    }
}
