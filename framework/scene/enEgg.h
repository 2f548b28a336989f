#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF44m.h"
#include "framework/scene/enEggAISlot.h"
#include "framework/entities/enEntityRef.h"

#include <cstdint>

class enEggList;

// The stored description of one entity of a scene: name, model, transform,
// priorities, flags and up to four behaviours with their parameters.
// Hatching makes the live entity; the egg remembers it through a weak
// reference, which reads as none once that entity is deleted. Eggs in a
// list belong to the list; a free-standing egg belongs to its maker.
// Callers read and write the public fields directly.
class enEgg
{
public:
    static constexpr int kSlotCount = 4;

    // Egg flag bits.
    static constexpr std::uint8_t kFreezable = 1u << 1;
    static constexpr std::uint8_t kHitable = 1u << 5;
    static constexpr std::uint8_t kKeptByReset = 1u << 7;
    // 2D and 3D flag bits (the global 2D pass only for 2D).
    static constexpr std::uint8_t kDraw2d = 1u << 0;
    static constexpr std::uint8_t kInterpolated = 1u << 2;
    static constexpr std::uint8_t kVisible = 1u << 3;
    static constexpr std::uint8_t kZBuffered = 1u << 4;
    static constexpr std::uint8_t kGlobal2d = 1u << 6;

    static constexpr std::uint8_t kDefaultFlags = kFreezable | kHitable;
    static constexpr std::uint8_t kDefaultPartFlags = kInterpolated | kVisible | kZBuffered;
    static constexpr std::int8_t kDefaultPriority = 3;

    // A free-standing egg with the defaults, in no list (the editor's way).
    enEgg();
    ~enEgg();

    enEgg(const enEgg&) = delete;
    enEgg& operator=(const enEgg&) = delete;

    // A new egg with the defaults at the end of the first existing egg list
    // (lowest name id). Without any list the egg is refused with a log line
    // and the result is none.
    static enEgg* createInFirstList();
    // The same, holding a copy of the other egg (assign).
    static enEgg* createCopyInFirstList(const enEgg& other);
    // A new egg with the defaults at the end of the list.
    static enEgg* constructInList(enEggList& list);

    // Every field but the name and the entity back to its default; the
    // slots are cleared; bit 7 of each flag byte stays.
    void reset();
    // reset(), then every field of the other egg but its name and entity;
    // slots deep-copied. The entity becomes none.
    void assign(const enEgg& other);

    // Makes the entity the egg describes (it waits on the make list) and
    // gives it the egg's behaviours; does not store it in the egg.
    enEntity* hatch() const;

    // The entity of the last hatching, or none once it is deleted.
    enEntity* getEntity() const { return m_entity.get(); }
    void setEntity(enEntity* entity) { m_entity.set(entity); }

    bool hasFlag(std::uint8_t bit) const { return (flags & bit) != 0; }
    static void setBit(std::uint8_t& byte, std::uint8_t bit, bool on)
    {
        byte = static_cast<std::uint8_t>(on ? byte | bit : byte & ~bit);
    }

    enEggAISlot slots[kSlotCount];
    enName name;
    std::uint8_t use2d = 0;      // exactly 1: the entity gets a 2D part
    enName modelName3d;          // resource name of the 3D model
    enName imageBank2d;          // image bank of the 2D part
    std::int32_t fileType2d = 0; // stored and written only
    std::int32_t imageIndex2d = 0;
    std::uint8_t flags = kDefaultFlags;
    std::uint8_t flags2d = kDefaultPartFlags;
    std::uint8_t flags3d = kDefaultPartFlags;
    geF44m matrix3d = geF44m::identity;
    geF44m matrix2d = geF44m::identity;
    std::int8_t drawPriority = kDefaultPriority; // 0 to 6
    std::int8_t tickPriority = kDefaultPriority; // 0 to 6
    std::int32_t group = 0;

private:
    enEntityRef m_entity;
};
