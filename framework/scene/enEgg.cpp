/*
 * Keeps an egg's defaults, copies one egg's description onto another and builds a live entity from
 * it. The static creators first find or receive a list and put the new egg in it, so the list owns
 * the egg before anything is copied into it. assign runs reset and then overwrites the fields.
 * hatch only reads the egg, so its caller has to pass the result to setEntity; until then
 * getEntity still answers for the earlier hatching.
 */
#include "framework/scene/enEgg.h"

#include "core/text/enLog.h"
#include "framework/entities/enAIList.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/entities/enEntity.h"

#include <memory>

namespace
{
constexpr std::uint8_t kResetMask = 0x7F; // bits 0 to 6; bit 7 survives resets
constexpr std::uint32_t kAllHits = 0xFFFFFFFFu;
constexpr std::int32_t kDrawModeIn3d = 0;
constexpr std::int32_t kDrawModeOnView = 1;
constexpr std::int32_t kDrawModeOnFrame = 2;

// The target bit is cleared as well as set, so a flag the new part starts with cannot outlive an
// egg that has it off.
template <class Flags>
void copyBit(Flags& target, Flags targetBit, std::uint8_t source, std::uint8_t sourceBit)
{
    target = (source & sourceBit) != 0 ? static_cast<Flags>(target | targetBit) : static_cast<Flags>(target & ~targetBit);
}

std::uint8_t resetFlags(std::uint8_t flags, std::uint8_t defaults)
{
    // Clearing comes before the defaults go in: 0xC1 with kDefaultFlags (0x22) keeps 0x80 and ends
    // as 0xA2.
    return static_cast<std::uint8_t>((flags & ~kResetMask) | defaults);
}

enEggList* firstListOrRefuse()
{
    enEggList* list = enEggListManager::instance().firstList();
    if (list == nullptr)
        logPrintf("enEgg: No egg list to add the egg to\n");
    return list;
}

std::unique_ptr<en2d> make2d(const enEgg& egg)
{
    auto part = std::make_unique<en2d>();
    part->setRunImageBank(egg.imageBank2d);
    part->appendCode(static_cast<std::uint16_t>(egg.imageIndex2d));
    part->matrix = egg.matrix2d;
    copyBit(part->flags, en2d::kVisible, egg.flags2d, enEgg::kVisible);
    copyBit(part->flags, en2d::kZBuffered, egg.flags2d, enEgg::kZBuffered);
    copyBit(part->flags, en2d::kInterpolated, egg.flags2d, enEgg::kInterpolated);
    // kGlobal2d counts only together with kDraw2d: 0x41 draws on the frame, 0x01 on the view, and
    // 0x40 alone stays in 3D.
    if ((egg.flags2d & enEgg::kDraw2d) == 0)
        part->drawMode = kDrawModeIn3d;
    else
        part->drawMode = (egg.flags2d & enEgg::kGlobal2d) != 0 ? kDrawModeOnFrame : kDrawModeOnView;
    part->raiseAppearanceRevision();
    return part;
}
}

enEgg::enEgg() = default;

enEgg::~enEgg() = default;

enEgg* enEgg::createInFirstList()
{
    enEggList* list = firstListOrRefuse();
    return list != nullptr ? constructInList(*list) : nullptr;
}

enEgg* enEgg::createCopyInFirstList(const enEgg& other)
{
    enEggList* list = firstListOrRefuse();
    if (list == nullptr)
        return nullptr;
    enEgg* egg = constructInList(*list);
    // assign leaves the name out, so the copy keeps the default name until the caller sets one.
    egg->assign(other);
    return egg;
}

enEgg* enEgg::constructInList(enEggList& list)
{
    return list.append(std::make_unique<enEgg>());
}

void enEgg::reset()
{
    for (enEggAISlot& slot : slots)
        slot.clear();
    use2d = 0;
    modelName3d = enName();
    imageBank2d = enName();
    fileType2d = 0;
    imageIndex2d = 0;
    flags = resetFlags(flags, kDefaultFlags);
    flags2d = resetFlags(flags2d, kDefaultPartFlags);
    flags3d = resetFlags(flags3d, kDefaultPartFlags);
    matrix3d = geF44m::identity;
    matrix2d = geF44m::identity;
    drawPriority = kDefaultPriority;
    tickPriority = kDefaultPriority;
    group = 0;
}

void enEgg::assign(const enEgg& other)
{
    // reset would wipe the source before it could be copied, so an egg assigned to itself only
    // drops its entity.
    if (&other == this)
    {
        m_entity.set(nullptr);
        return;
    }
    reset();
    for (int i = 0; i < kSlotCount; ++i)
        slots[i].assign(other.slots[i]);
    use2d = other.use2d;
    modelName3d = other.modelName3d;
    imageBank2d = other.imageBank2d;
    fileType2d = other.fileType2d;
    imageIndex2d = other.imageIndex2d;
    // Whole bytes are copied, so bit 7 now comes from the other egg, although reset had kept this
    // egg's own.
    flags = other.flags;
    flags2d = other.flags2d;
    flags3d = other.flags3d;
    matrix3d = other.matrix3d;
    matrix2d = other.matrix2d;
    drawPriority = other.drawPriority;
    tickPriority = other.tickPriority;
    group = other.group;
    m_entity.set(nullptr);
}

enEntity* enEgg::hatch() const
{
    auto* entity = new enEntity; // the entity manager owns it from here
    entity->setDrawPriority(drawPriority);
    entity->setGroup(group < 0 ? 0 : group);

    en3d& part3d = entity->get3d();
    part3d.setModelName(modelName3d);
    entity->setName(name);
    entity->setTickPriority(tickPriority);
    part3d.transform = matrix3d;

    entity->setHitMask(hasFlag(kHitable) ? kAllHits : 0);
    entity->setFreezable(hasFlag(kFreezable));

    part3d.draw2d = (flags3d & kDraw2d) != 0 ? 1 : 0;
    copyBit(part3d.flags, en3d::kVisible, flags3d, kVisible);
    copyBit(part3d.flags, en3d::kZBuffered, flags3d, kZBuffered);
    copyBit(part3d.flags, en3d::kInterpolated, flags3d, kInterpolated);

    if (use2d == 1)
        entity->set2d(make2d(*this));

    const enAIList& registry = enAIList::instance();
    for (int i = 0; i < kSlotCount; ++i)
    {
        // The slot index is passed on unchanged, so a behaviour in slot 2 lands in slot 2 even
        // when slots 0 and 1 are empty.
        const enEggAISlot& slot = slots[i];
        if (!slot.isEmpty())
            registry.createInSlot(*entity, i, slot.name, slot.getParams());
    }
    return entity;
}
