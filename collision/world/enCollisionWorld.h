#pragma once
// The working collision registry: one hull instance and one cylinder
// instance per entity whose model brings them, the scenery's BSP tree (the
// tree of the model registered last that has one), and the narrow phase of
// a pair, which picks each side's geometry and hands it to one of the three
// pair testers. Also a few queries on one entity's geometry: probe
// segments, a plane section of its hull, a triangle against its tree.
// Models come through the source the graphics root gives it; without one
// there are none (logged once); what a model brings is kept per entity
// while the source's count of its models' changes stays. Instances find
// their entity by name and cache it until forgetEntities; an entity's
// instances are found through a table of the resolved instances, made
// again after any change of the lists or of the entities the instances
// find. Nothing is logged for
// missing entities, models or instances: they make an operation do
// nothing. It counts the changes a registration could meet or make, so a
// caller registering the same entities every step may leave it be while
// the count stays. Main thread only.

#include "collision/testers/moHullBspTester.h"
#include "collision/testers/moHullCylinderTester.h"
#include "collision/testers/moHullHullTester.h"
#include "collision/world/enEntityTable.h"
#include "collision/world/moModelCollisionSource.h"
#include "core/collision/enCollisionRegistry.h"
#include "core/text/enName.h"
#include "framework/app/wsAbsentNotice.h"

#include <memory>
#include <vector>

class moBspSplitNode;
class moCylinderInstance;
class moHullInstance;

class enCollisionWorld : public enCollisionRegistry
{
public:
    // The source is not owned and must outlive the world; null: no models.
    explicit enCollisionWorld(moModelCollisionSource* source);
    ~enCollisionWorld() override;
    enCollisionWorld(const enCollisionWorld&) = delete;
    enCollisionWorld& operator=(const enCollisionWorld&) = delete;

    void reset() override;
    void clear() override;
    void removeVanished() override;
    void addModelInstance(enEntity* entity, enCollisionBody* body, std::int32_t surfaceIndex) override;
    void markAllDirty() override;
    bool collidePair(enEntity* a, enEntity* b, enContactSink& contacts) override;
    enCollisionReach reachOf(enEntity* entity) override;
    void querySegments(std::vector<enSegmentProbe>& probes, enEntity* entity) override;
    // The sphere, widened by the plane thickness and the rounding margin,
    // lies in one leaf of the tree: every walk inside it passes the same
    // planes uncut into that leaf.
    bool isClearAround(const geF3v& centre, float radius, enEntity* entity) override;
    bool sectionHull(enEntity* entity, const geF3v& normal, float distance, std::vector<geF3v>& outline) override;
    moHullInstance* findHullInstance(enEntity* entity) override;
    moCylinderInstance* findCylinderInstance(enEntity* entity) override;
    moBspSplitNode* bspTreeOf(enEntity* entity) override;
    bool testTriangle(const geF3v& a, const geF3v& b, const geF3v& c, float& area, float& depth,
        enEntity* entity) override;
    void forgetEntities() override;
    std::uint64_t registrationCount() override;

    // For the debug drawing.
    const std::vector<std::unique_ptr<moHullInstance>>& hullInstances() const { return m_hulls; }
    const std::vector<std::unique_ptr<moCylinderInstance>>& cylinderInstances() const { return m_cylinders; }
    moBspSplitNode* sceneryTree() const { return m_scenery; }

private:
    // The first instance of the list whose entity is the given one, as a
    // scan of the list finds it: every pair test asks for both sides'. The
    // entities' links are forgotten every step, mostly to be found again
    // the same: the table is then kept, made again only when the list or
    // an instance's entity differs from when it was made.
    template <class Instance>
    struct Lookup
    {
        enEntityTable<Instance*> byEntity;
        std::vector<const enEntity*> entities; // each instance's, in list order, when made
        bool made = false;
        bool checked = false;  // the instances' entities are those it was made with
        bool complete = false; // every instance found its entity: a miss is an answer

        Instance* find(const std::vector<std::unique_ptr<Instance>>& list, const enEntity* entity);
        void listChanged() { made = false; }
        void linksChanged() { checked = false; }

    private:
        // The table checked, or made again, before it answers; or the list
        // scanned for an entity it cannot answer for. Off the path of the
        // many asks a step makes of a standing table.
        [[gnu::noinline]] Instance* findSlowly(const std::vector<std::unique_ptr<Instance>>& list,
            const enEntity* entity);
        void make(const std::vector<std::unique_ptr<Instance>>& list);
        bool sameEntities(const std::vector<std::unique_ptr<Instance>>& list);
    };
    // What an entity's model brings, as the source said for the model name
    // the entity had: every pair test asks for both sides', and every step
    // registers each entity again. Kept while the source's generation and
    // the name stay (the parts stay the model's while it stays); a source
    // that does not count its changes is asked every time.
    struct ModelParts
    {
        std::uint64_t generation = moModelCollisionSource::kUncounted; // the source's after asking
        std::int32_t modelId = 0;
        bool found = false;
        moModelCollision model;
    };
    // An instance came or went: the lookups are made again at their next use.
    void listsChanged();
    // The entities' links may have changed: the lookups are checked at their
    // next use.
    void linksChanged();
    std::uint64_t sourceGeneration() const;
    void countChange() { ++m_changes; }

    // The entity's model's collision parts; false when it has none. The
    // generation is the source's as the caller read it, read again after
    // the source was asked (asking may load a model).
    bool findModel(const enEntity* entity, moModelCollision& out, std::uint64_t& generation);
    bool findModel(const enEntity* entity, moModelCollision& out);
    // The same, asked of the source.
    bool askSource(const enEntity* entity, moModelCollision& out);
    // The entity's entry asked of the source again; off the path of the
    // many asks a step makes of standing entries.
    [[gnu::noinline]] ModelParts& askAgain(const enEntity* entity, std::int32_t modelId, std::uint64_t& generation);
    moHullInstance* hullOf(const enEntity* entity);
    // Two hull bodies whose spheres are apart, found before their models are
    // looked up: most pairs (a car and the resting bodies along the road).
    static bool hullsApart(moHullInstance* hullA, moHullInstance* hullB);
    // A hull body and the cylinder of another entity that has no hull (a
    // wheel, a bale) whose bounding spheres are apart, as the hull and
    // cylinder test would find first: no scenery tree on either side.
    bool hullAndCylinderApart(moHullInstance* hull, const enEntity* other);
    moCylinderInstance* cylinderOf(const enEntity* entity);
    // The scenery tree, its model kept loaded while it is held.
    void holdScenery(moBspSplitNode* tree, enName model);

    moHullHullTester m_hullHull;
    moHullBspTester m_hullBsp;
    moHullCylinderTester m_hullCylinder;
    std::vector<std::unique_ptr<moHullInstance>> m_hulls;
    std::vector<std::unique_ptr<moCylinderInstance>> m_cylinders;
    Lookup<moHullInstance> m_hullLookup;
    Lookup<moCylinderInstance> m_cylinderLookup;
    enEntityTable<ModelParts> m_parts; // emptied by clear
    moBspSplitNode* m_scenery = nullptr; // the model's; not owned
    enName m_sceneryModel;               // pinned while the tree is held
    moModelCollisionSource* m_source;
    wsAbsentNotice m_absentSource;
    // The registration count, and the source's generation and the entity
    // names' generation it last saw: either moving on is a change.
    std::uint64_t m_changes = kUncounted + 1;
    std::uint64_t m_countedSource = moModelCollisionSource::kUncounted;
    std::uint64_t m_countedNames = 0;
};
