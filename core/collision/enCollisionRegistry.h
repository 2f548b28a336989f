#pragma once

#include "core/collision/enCollisionReach.h"
#include "core/geometry/geF3v.h"

#include <cstdint>
#include <vector>

class enCollisionBody;
class enContactSink;
class enEntity;
struct enSegmentProbe;
// Collision's own records, handed through here without being looked into.
class moBspSplitNode;
class moCylinderInstance;
class moHullInstance;

// The registry of collision instances (hulls and cylinders per entity) and
// the pairwise tests, as engine and game code see it. This base is the
// do-nothing registry: it holds nothing, every test answers false and every
// lookup null. The collision world installs itself through
// enCollisionServices.
class enCollisionRegistry
{
public:
    static constexpr std::uint64_t kUncounted = 0;

    virtual ~enCollisionRegistry() = default;

    // A count of the changes to what registering an entity reads or writes
    // (its instances and their entities, the models' parts, the scenery,
    // the models and entity names it found them by). While it stays, the
    // same registrations again change nothing, and a reach that reads
    // nothing but the registry and the entity's model name stands.
    // kUncounted: the registry cannot say.
    virtual std::uint64_t registrationCount() { return kUncounted; }

    // The scene reset calls it; the collision world clears.
    virtual void reset() {}
    // Removes every collision instance.
    virtual void clear() {}
    // Removes the instances whose entity can no longer be found.
    virtual void removeVanished() {}
    // Makes the hull and cylinder instances of the entity's model, placed by
    // the body and tagged with the surface index.
    virtual void addModelInstance(enEntity*, enCollisionBody*, std::int32_t) {}
    // Every instance recomputes its world data at its next use.
    virtual void markAllDirty() {}
    // The narrow phase of two entities; contacts go to the sink.
    virtual bool collidePair(enEntity*, enEntity*, enContactSink&) { return false; }
    // The entity's reach for this pass, its instances' world data brought up
    // to date as its first pair test would; a registry that cannot say
    // answers a reach that is never apart.
    virtual enCollisionReach reachOf(enEntity*) { return {}; }
    // Fills the hit fields of each probe against the entity model's tree.
    virtual void querySegments(std::vector<enSegmentProbe>&, enEntity*) {}
    // True when no probe that lies inside the sphere can hit the entity
    // model's tree, which querySegments would then answer with no hit; a
    // registry that cannot say answers false.
    virtual bool isClearAround(const geF3v&, float, enEntity*) { return false; }
    // Appends the outline of the entity's hull cut by the plane n·p + d = 0;
    // true when the plane cuts the hull.
    virtual bool sectionHull(enEntity*, const geF3v&, float, std::vector<geF3v>&) { return false; }
    virtual moHullInstance* findHullInstance(enEntity*) { return nullptr; }
    virtual moCylinderInstance* findCylinderInstance(enEntity*) { return nullptr; }
    virtual moBspSplitNode* bspTreeOf(enEntity*) { return nullptr; }
    // Clips the triangle through the entity model's tree; true with the area
    // and depth of what lies in solid space.
    virtual bool testTriangle(const geF3v&, const geF3v&, const geF3v&, float&, float&, enEntity*)
    {
        return false;
    }
    // Every instance looks its entity up by name again at its next use.
    virtual void forgetEntities() {}
};
