/*
 * Keeps a hull and a cylinder instance for each entity that has such parts, along with one scenery
 * tree, and answers contact, segment, section and triangle queries on them. Model parts come from
 * the source through findModel, which caches them per entity until the source's generation or the
 * entity's model changes. collidePair rules pairs out by their spheres before it asks for the
 * parts, then picks the tester from them. A change to the instance lists has to be followed by
 * listsChanged, and hulls that go need the near trees forgotten, or tables and trees would refer
 * to dead instances.
 */
#include "collision/world/enCollisionWorld.h"

#include "collision/bsp/moBspSplitNode.h"
#include "collision/bsp/moClipPolygon.h"
#include "collision/hulls/moCylinderInstance.h"
#include "collision/hulls/moHullInstance.h"
#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"
#include "core/collision/enSegmentProbe.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/app/wsAbsentNotice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// How much wider than a batch of probes the near tree they walk is made:
// a car's wheels move about half a metre a step at speed, and a tree made
// 3 m wider, ahead of them, lasts several steps; a narrower tree keeps fewer
// planes for every walk (on three Spain1 races 5 m cost 4.7 M instructions
// more, and before the lead 8 m cost 28 M more than 5 m).
constexpr float kProbePadding = 3.0f; // m

// A probe that meets nothing: no point, normal or face.
void clearHit(enSegmentProbe& probe)
{
    probe.hit = false;
    probe.hitPoint = geF3v::zero;
    probe.hitNormal = geF3v::zero;
    probe.hitTag = -1;
}

// The entity an instance belongs to, looked up by name while the cache is
// empty (the answer, null included, is cached).
template <class Instance>
enEntity* entityOf(Instance& instance)
{
    if (!instance.entity)
        instance.entity = enEntityManager::instance().findEntity(instance.entityName);
    return instance.entity;
}

// A plain scan that gives the first match. A null entity matches the first instance whose own
// entity cannot be found.
template <class Instance>
Instance* instanceOf(const std::vector<std::unique_ptr<Instance>>& list, const enEntity* entity)
{
    for (const auto& instance : list)
        if (entityOf(*instance) == entity)
            return instance.get();
    return nullptr;
}

// True when any went.
template <class Instance>
bool eraseVanished(std::vector<std::unique_ptr<Instance>>& list)
{
    // A cached entity pointer counts as present without a new look-up. Only an instance whose
    // cache is empty, as forgetEntities leaves it, is looked up by name and can go.
    return std::erase_if(list, [](const auto& instance) { return !entityOf(*instance); }) > 0;
}
} // namespace

enCollisionWorld::enCollisionWorld(moModelCollisionSource* source) : m_source(source) {}

// Answers from the table only while it is both made and checked. A miss is final when the table is
// complete, meaning each instance had its entity when it was made; otherwise the list is scanned,
// since an instance may have found its entity since.
template <class Instance>
Instance* enCollisionWorld::Lookup<Instance>::find(
    const std::vector<std::unique_ptr<Instance>>& list, const enEntity* entity)
{
    if (made && checked && entity)
    {
        if (Instance* const* found = byEntity.find(entity))
            return *found;
        if (complete)
            return nullptr;
    }
    return findSlowly(list, entity);
}

// Brings the table up to date, then hands back to find. A table that is made but unchecked is
// compared with the list first and built again only if they differ. Either way both flags are then
// set, so find does not come back here for another repair, at most for the scan at the end.
template <class Instance>
Instance* enCollisionWorld::Lookup<Instance>::findSlowly(
    const std::vector<std::unique_ptr<Instance>>& list, const enEntity* entity)
{
    if (!made || !checked)
    {
        if (made)
            made = sameEntities(list);
        if (!made)
            make(list);
        // The table stands now.
        if (entity)
            return find(list, entity);
    }
    // An instance that has not found its entity yet may find it now.
    return instanceOf(list, entity);
}

template <class Instance>
void enCollisionWorld::Lookup<Instance>::make(const std::vector<std::unique_ptr<Instance>>& list)
{
    byEntity.clear();
    entities.clear();
    complete = true;
    for (const auto& instance : list)
    {
        const enEntity* own = entityOf(*instance);
        if (own)
            byEntity.emplace(own, instance.get());
        // Null entries are kept as well, so the positions match the list's. When such an instance
        // finds its entity later, sameEntities sees the difference and the table is made again.
        entities.push_back(own);
        complete = complete && own;
    }
    made = true;
    checked = true;
}

// The same list with the same entities makes the same table; the entities
// are found as making the table finds them.
template <class Instance>
bool enCollisionWorld::Lookup<Instance>::sameEntities(const std::vector<std::unique_ptr<Instance>>& list)
{
    // Only the entities are compared, not the instances' addresses held in byEntity: an instance
    // replaced by another of the same entity would pass unseen here, which is why adding or
    // erasing one goes through listsChanged.
    if (list.size() != entities.size())
        return false;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (entityOf(*list[i]) != entities[i])
            return false;
    checked = true;
    return true;
}

void enCollisionWorld::listsChanged()
{
    countChange();
    m_hullLookup.listChanged();
    m_cylinderLookup.listChanged();
}

// For when the lists stand but the entities behind them may have changed. Unlike listsChanged it
// leaves the change count alone; forgetEntities adds to that itself.
void enCollisionWorld::linksChanged()
{
    m_hullLookup.linksChanged();
    m_cylinderLookup.linksChanged();
}

std::uint64_t enCollisionWorld::sourceGeneration() const
{
    // Having no source is treated like an uncounted one: nothing is cached, and registrationCount
    // has no number to give.
    return m_source ? m_source->generation() : moModelCollisionSource::kUncounted;
}

std::uint64_t enCollisionWorld::registrationCount()
{
    const std::uint64_t source = sourceGeneration();
    // Parts asked of an uncounted source may differ at every ask.
    if (source == moModelCollisionSource::kUncounted)
        return kUncounted;
    const std::uint64_t names = enEntityManager::instance().nameGeneration();
    // Source and name changes are noticed only here, when someone asks. However many came since
    // the last call, they add one to the count, which is enough to make it differ from the value
    // given before.
    if (source != m_countedSource || names != m_countedNames)
    {
        m_countedSource = source;
        m_countedNames = names;
        countChange();
    }
    return m_changes;
}

enCollisionWorld::~enCollisionWorld()
{
    // Clearing also unpins the scenery's model, so while one is held the source has to outlive the
    // world.
    clear();
}

void enCollisionWorld::reset()
{
    clear();
}

void enCollisionWorld::clear()
{
    // The near trees go first, while the hulls they were made for still exist.
    m_hullBsp.forgetNearTrees();
    m_hulls.clear();
    m_cylinders.clear();
    m_parts.clear();
    listsChanged();
    holdScenery(nullptr, enName());
}

// Makes this the one scenery tree. The pin follows the model's name, not the tree: a new tree
// under the same name drops the near trees but keeps the pin, and a repeated call with the same
// pair changes nothing. A name with id 0 stands for no model and is never pinned.
void enCollisionWorld::holdScenery(moBspSplitNode* tree, enName model)
{
    if (tree != m_scenery || model != m_sceneryModel)
        countChange();
    if (tree != m_scenery)
        m_hullBsp.forgetNearTrees();
    m_scenery = tree;
    if (model == m_sceneryModel)
        return;
    if (m_source && m_sceneryModel.getId() != 0)
        m_source->unpin(m_sceneryModel);
    m_sceneryModel = model;
    if (m_source && model.getId() != 0)
        m_source->pin(model);
}

void enCollisionWorld::removeVanished()
{
    // A hull made later may take a gone one's address.
    const bool hullsWent = eraseVanished(m_hulls);
    if (hullsWent)
        m_hullBsp.forgetNearTrees();
    // The erase has to stand on the left of the ||: with hullsWent first, a vanished hull would
    // skip the cylinders' clean-up.
    if (eraseVanished(m_cylinders) || hullsWent)
        listsChanged();
    else
        linksChanged();
}

// Serves the cached parts while both the source's generation and the entity's model id match those
// they were stored under. The caller passes the generation in, so that two look-ups in a row need
// to read it once; askAgain moves it on when it asks the source.
bool enCollisionWorld::findModel(const enEntity* entity, moModelCollision& out, std::uint64_t& generation)
{
    if (!entity || generation == moModelCollisionSource::kUncounted)
        return askSource(entity, out);
    const std::int32_t modelId = entity->get3d().getModelName().getId();
    const ModelParts* parts = m_parts.find(entity);
    if (!parts || parts->generation != generation || parts->modelId != modelId) [[unlikely]]
        parts = &askAgain(entity, modelId, generation);
    out = parts->model;
    return parts->found;
}

enCollisionWorld::ModelParts& enCollisionWorld::askAgain(
    const enEntity* entity, std::int32_t modelId, std::uint64_t& generation)
{
    countChange();
    ModelParts& parts = m_parts.get(entity);
    parts.modelId = modelId;
    parts.found = askSource(entity, parts.model);
    // Read again after the ask, because asking may itself move the source's generation. Stored
    // under the earlier number, the fresh parts would look stale at the next look-up.
    generation = sourceGeneration();
    parts.generation = generation;
    return parts;
}

bool enCollisionWorld::findModel(const enEntity* entity, moModelCollision& out)
{
    std::uint64_t generation = sourceGeneration();
    return findModel(entity, out, generation);
}

bool enCollisionWorld::askSource(const enEntity* entity, moModelCollision& out)
{
    // Emptied first, so the early returns below leave no parts from an earlier use of out.
    out = moModelCollision();
    if (!entity)
        return false;
    const enName model = entity->get3d().getModelName();
    // An entity without a model leaves before the source is looked at, so it does not set off the
    // report about a missing source.
    if (model.getId() == 0)
        return false;
    if (!m_source)
    {
        m_absentSource.report("enCollisionWorld: no model source, so no collision models\n");
        return false;
    }
    return m_source->find(model, out);
}

// Adds what the entity's model has and the world lacks. Called again for the same entity, it
// leaves an existing hull or cylinder instance as it is, with its old body and tag, but the tree's
// name and body are written anew. An entity whose parts cannot be found is passed over silently.
void enCollisionWorld::addModelInstance(enEntity* entity, enCollisionBody* body, std::int32_t surfaceIndex)
{
    moModelCollision model;
    if (!findModel(entity, model))
        return;
    const enName name = entity->getName();
    if (model.hulls && !hullOf(entity))
    {
        auto instance = std::make_unique<moHullInstance>(*model.hulls);
        instance->setBody(body);
        instance->setTag(surfaceIndex);
        instance->entityName = name;
        // Noted at creation so that the sphere pretests can read it without asking the source.
        instance->modelHasTree = model.bspTree != nullptr;
        m_hulls.push_back(std::move(instance));
        listsChanged();
    }
    if (model.bspTree)
    {
        // There is one scenery, so the last model added with a tree replaces the one held before.
        holdScenery(model.bspTree, entity->get3d().getModelName());
        // Its entity, found under another name, is found again.
        if (model.bspTree->entityName != name || model.bspTree->body != body)
            countChange();
        if (model.bspTree->entityName != name)
            model.bspTree->entity = nullptr;
        model.bspTree->entityName = name;
        model.bspTree->body = body;
    }
    if (model.cylinder && !cylinderOf(entity))
    {
        auto instance = std::make_unique<moCylinderInstance>(*model.cylinder);
        instance->body = body;
        instance->tag = surfaceIndex;
        instance->entityName = name;
        instance->modelHasTree = model.bspTree != nullptr;
        m_cylinders.push_back(std::move(instance));
        listsChanged();
    }
}

void enCollisionWorld::markAllDirty()
{
    for (const auto& instance : m_hulls)
        instance->markDirty();
    for (const auto& instance : m_cylinders)
        instance->dirty = 1;
    if (m_scenery)
        m_scenery->dirty = 1;
}

// Drops the cached pointers but keeps the names, so each entity is looked up again at its next
// use. removeVanished, called after this, erases the instances whose names no longer lead to an
// entity.
void enCollisionWorld::forgetEntities()
{
    for (const auto& instance : m_hulls)
        instance->entity = nullptr;
    for (const auto& instance : m_cylinders)
        instance->entity = nullptr;
    if (m_scenery)
        m_scenery->entity = nullptr;
    linksChanged();
    countChange();
}

moHullInstance* enCollisionWorld::hullOf(const enEntity* entity)
{
    return m_hullLookup.find(m_hulls, entity);
}

moCylinderInstance* enCollisionWorld::cylinderOf(const enEntity* entity)
{
    return m_cylinderLookup.find(m_cylinders, entity);
}

// The model has to have hulls now and an instance has to exist: one made under an earlier model is
// not given out once the entity's present model has none.
moHullInstance* enCollisionWorld::findHullInstance(enEntity* entity)
{
    moModelCollision model;
    return findModel(entity, model) && model.hulls ? hullOf(entity) : nullptr;
}

moCylinderInstance* enCollisionWorld::findCylinderInstance(enEntity* entity)
{
    moModelCollision model;
    return findModel(entity, model) && model.cylinder ? cylinderOf(entity) : nullptr;
}

moBspSplitNode* enCollisionWorld::bspTreeOf(enEntity* entity)
{
    moModelCollision model;
    return findModel(entity, model) ? model.bspTree : nullptr;
}

// Runs from cheap to costly: instances, then spheres, then the models' parts, then the one tester
// that fits them. False means no contact, or that this kind of pair is not tested at all.
bool enCollisionWorld::collidePair(enEntity* a, enEntity* b, enContactSink& contacts)
{
    moHullInstance* hullA = a ? hullOf(a) : nullptr;
    moHullInstance* hullB = b ? hullOf(b) : nullptr;
    // Every test below needs a hull on one side: two bales never meet here.
    if (!hullA && !hullB)
        return false;
    if (hullsApart(hullA, hullB))
        return false;
    if ((hullA && !hullB && hullAndCylinderApart(hullA, b)) || (hullB && !hullA && hullAndCylinderApart(hullB, a)))
        return false;
    // Read once and shared by both look-ups; if the first one has to ask the source again, the
    // second sees the generation it left.
    std::uint64_t generation = sourceGeneration();
    moModelCollision modelA;
    moModelCollision modelB;
    if (!findModel(a, modelA, generation) || !findModel(b, modelB, generation))
        return false;
    const bool treeA = modelA.bspTree != nullptr;
    const bool treeB = modelB.bspTree != nullptr;
    const bool hullsA = modelA.hulls != nullptr;
    const bool hullsB = modelB.hulls != nullptr;
    const bool cylinderInA = modelA.cylinder != nullptr;
    const bool cylinderInB = modelB.cylinder != nullptr;
    // An instance counts only while its model still has that part, so one left over from an
    // earlier model takes no part in the test.
    hullA = hullsA ? hullA : nullptr;
    hullB = hullsB ? hullB : nullptr;
    moCylinderInstance* cylinderA = cylinderInA ? cylinderOf(a) : nullptr;
    moCylinderInstance* cylinderB = cylinderInB ? cylinderOf(b) : nullptr;

    // The models' parts choose the test; the instances must then be there.
    auto againstScenery = [&](moHullInstance* hull) {
        // The hull meets the scenery held by the world, not the tree of the model at hand; with
        // none held there is no contact.
        return hull && m_scenery && m_hullBsp.test(*hull, *m_scenery, contacts);
    };
    auto hullAndCylinder = [&](moHullInstance* hull, moCylinderInstance* cylinder) {
        return hull && cylinder && m_hullCylinder.test(*hull, *cylinder, contacts);
    };
    // A tree outranks the other parts of its model: a pair with one tree tests the other side's
    // hull against the scenery, and two trees, or a tree and a cylinder, do not meet.
    if (treeA)
        return !treeB && hullsB && againstScenery(hullB);
    if (hullsA)
    {
        if (treeB)
            return againstScenery(hullA);
        if (hullsB)
            return hullA && hullB && m_hullHull.test(*hullA, *hullB, contacts);
        return cylinderInB && hullAndCylinder(hullA, cylinderB);
    }
    // The hull goes to the tester first here too, so the sides are swapped when a is the cylinder.
    if (cylinderInA)
        return hullsB && hullAndCylinder(hullB, cylinderA);
    return false;
}

// What hullsApart and hullAndCylinderApart look at, with the same updates.
enCollisionReach enCollisionWorld::reachOf(enEntity* entity)
{
    enCollisionReach reach;
    if (!entity)
        return reach;
    if (moHullInstance* hull = hullOf(entity))
    {
        // Returns before bounded is set: a tree in the model means the pair is tested against the
        // scenery, about which this hull's sphere says nothing.
        if (hull->modelHasTree || !hull->sphere)
            return reach;
        reach.bounded = true;
        // hullAndCylinderApart needs both hulls before it trusts the spheres, while hullsApart
        // does not, so this is told apart from bounded.
        reach.boxed = hull->hull && hull->boxHull;
        reach.centre = hull->sphere->centre();
        reach.radius = hull->sphere->radius;
        reach.body = hull->sphere->body;
        return reach;
    }
    reach.withoutHull = true;
    moCylinderInstance* cylinder = cylinderOf(entity);
    // Without a hull or a cylinder only a tree in the model gives a pair
    // test something to do: the other side's hull against the scenery.
    moModelCollision model;
    if (!cylinder)
        reach.shapeless = !findModel(entity, model) || model.bspTree == nullptr;
    if (!cylinder || cylinder->modelHasTree)
        return reach;
    cylinder->updateCaps();
    reach.bounded = true;
    reach.centre = cylinder->centre;
    // Half the length plus the radius reaches past the cylinder's rims: with length 2 and radius 1
    // it gives 2, where the rims lie √2, about 1.41, from the centre.
    reach.radius = cylinder->length * 0.5f + cylinder->radius;
    return reach;
}

// True only when the spheres prove it. A missing hull or sphere, or a tree in either model, gives
// false, which means undecided and sends the pair on to the full test.
bool enCollisionWorld::hullsApart(moHullInstance* hullA, moHullInstance* hullB)
{
    if (!hullA || !hullB || hullA->modelHasTree || hullB->modelHasTree || !hullA->sphere || !hullB->sphere)
        return false;
    return !hullA->sphere->overlaps(*hullB->sphere);
}

bool enCollisionWorld::hullAndCylinderApart(moHullInstance* hull, const enEntity* other)
{
    if (!other || hull->modelHasTree || !hull->hull || !hull->boxHull || !hull->sphere)
        return false;
    moCylinderInstance* cylinder = cylinderOf(other);
    return cylinder && !cylinder->modelHasTree && !moHullCylinderTester::spheresOverlap(*hull->sphere, *cylinder);
}

// Fills in the hit of each probe against the tree of the entity's model. Without a tree the probes
// are left untouched, so whatever they held from an earlier query stays.
void enCollisionWorld::querySegments(std::vector<enSegmentProbe>& probes, enEntity* entity)
{
    moModelCollision model;
    if (!findModel(entity, model) || !model.bspTree || probes.empty())
        return;
    geF3v sum;
    for (const enSegmentProbe& probe : probes)
        sum = sum + probe.start + probe.end;
    // The centre is the mean of all end points and the radius reaches the farthest of them, so the
    // sphere holds every probe whole. A single probe from (0, 0, 0) to (0, -2, 0) gives centre (0,
    // -1, 0) and radius 1.
    const geF3v centre = sum / static_cast<float>(2 * probes.size());
    float farthest = 0.0f;
    for (const enSegmentProbe& probe : probes)
        farthest = std::max({farthest, (probe.start - centre).lengthSquared(), (probe.end - centre).lengthSquared()});
    moBspSplitNode& tree = *model.bspTree;
    const float radius = std::sqrt(farthest);
    const moBspNode* enclosing = tree.enclosingNode(centre, radius);
    // Probes wholly inside one leaf meet no plane there, so none hits: a
    // camera's push-out in open air, most steps, needs no walk at all.
    if (!enclosing->splits())
    {
        for (enSegmentProbe& probe : probes)
            clearHit(probe);
        return;
    }
    // A car's probes come again a little further on at the next step: they
    // walk a near tree the tree keeps, with the same hits as from the node.
    const moBspNode* start = tree.nearStart(enclosing, centre, radius, kProbePadding);
    for (enSegmentProbe& probe : probes)
    {
        moBspHitRecord hit;
        if (!tree.query(start, true, probe.start, probe.end, hit))
        {
            clearHit(probe);
            continue;
        }
        probe.hit = true;
        probe.hitPoint = hit.point;
        probe.hitNormal = hit.normal;
        probe.hitTag = hit.faceId;
    }
}

bool enCollisionWorld::isClearAround(const geF3v& centre, float radius, enEntity* entity)
{
    const moBspSplitNode* tree = bspTreeOf(entity);
    if (!tree)
        return false;
    // Widened by the plane thickness and the near tree's margin, so a plane that lies just outside
    // the sphere still counts as near. True means the widened sphere fits inside one leaf; no tree
    // gives false.
    const float reach = radius + moPlaneThickness::get() + moBspNearTree::kMargin;
    return !tree->enclosingNode(centre, reach)->splits();
}

// Appends the outline where the plane cuts the entity's hull, without clearing what outline
// already holds. The sphere and the box hull are tried first, since cutting the hull edits it and
// takes elements from the pools.
bool enCollisionWorld::sectionHull(enEntity* entity, const geF3v& normal, float distance, std::vector<geF3v>& outline)
{
    moHullInstance* instance = findHullInstance(entity);
    if (!instance || !instance->hull || !instance->boxHull || !instance->sphere)
        return false;
    const moBspPlane plane{normal, distance, moBspPlane::kNoFace};
    moHullSphere& sphere = *instance->sphere;
    // Written as a negated less-than so that a distance that is not a number also ends here.
    if (!(std::fabs(plane.signedDistance(sphere.centre())) < sphere.radius))
        return false;

    moConvexHull& box = *instance->boxHull;
    box.updateWorld();
    const float thickness = moPlaneThickness::get();
    bool front = false;
    bool back = false;
    for (int i = 0; i < box.vertexCount(); ++i)
    {
        const float s = plane.signedDistance(*box.vertex(i)->position);
        // The box needs a corner at least one plane thickness out on each side. A plane that only
        // grazes it counts as not cutting.
        front = front || s >= thickness;
        back = back || s <= -thickness;
    }
    if (!front || !back)
        return false;

    moConvexHull& hull = *instance->hull;
    hull.updateWorld();
    bool found = false;
    moHullPiece behind, ahead;
    if (hull.classifyVertices(plane) && hull.cutByPlane(plane, behind, ahead))
        for (const moHullFace* face : behind.faces)
        {
            // The face the cut makes carries the plane's own id as its index, which tells it from
            // the hull's faces in the piece.
            if (face->index != plane.faceId)
                continue;
            found = true;
            for (const moHullVertex* vertex : face->vertices)
                outline.push_back(*vertex->position);
        }
    // The cut edited the hull's own rings and took elements from the pools:
    // both are given back now, so a second section in the same step cuts
    // the whole hull again.
    hull.restoreTopology();
    // Recycling clears the vertices' position pointers, so the points have to be copied into
    // outline before this. It also takes back everything in these four pools, so no caller may be
    // holding elements from them across a section.
    moWorkPools& pools = moWorkPools::instance();
    pools.points.recycleAll();
    pools.vertices.recycleAll();
    pools.edges.recycleAll();
    pools.faces.recycleAll();
    return found;
}

// Clips the triangle to the solid part of the entity's tree and adds up the area of the pieces
// inside. Without a tree it returns false and leaves area and depth as they were; otherwise both
// start from 0.
bool enCollisionWorld::testTriangle(
    const geF3v& a, const geF3v& b, const geF3v& c, float& area, float& depth, enEntity* entity)
{
    moModelCollision model;
    if (!findModel(entity, model) || !model.bspTree)
        return false;
    area = 0.0f;
    depth = 0.0f;
    moWorkPools& pools = moWorkPools::instance();
    geF3v* corners[3] = {pools.points.acquire(), pools.points.acquire(), pools.points.acquire()};
    *corners[0] = a;
    *corners[1] = b;
    *corners[2] = c;
    moClipPolygon* triangle = pools.clipPolygons.acquire();
    for (int k = 0; k < 3; ++k)
    {
        moSegment* segment = pools.segments.acquire();
        // The segments share the three corner points and close the ring: for k = 2 the end index
        // is 3 % 3 = 0, the first corner again.
        segment->set(corners[k], corners[(k + 1) % 3]);
        triangle->appendSegment(segment);
    }
    moBspSplitNode& tree = *model.bspTree;
    std::vector<moClipPolygon*> pieces;
    moHullBspTester::clipToSolid(&tree, triangle, pieces);

    const float thickness = moPlaneThickness::get();
    for (const moClipPolygon* piece : pieces)
    {
        area += piece->area();
        const geF3v centre = piece->centroid();
        moBspPlane nearest;
        tree.nearestPlane(centre, nearest);
        const float s = nearest.signedDistance(centre);
        // Depth is measured at each piece's centroid, and the deepest one wins whatever its area.
        // A centroid less than one thickness behind its nearest plane adds none, so a true result
        // can come with depth 0.
        if (s <= -thickness)
            depth = std::max(depth, std::fabs(s));
    }
    // Only after the last use of the pieces, whose segments and points may be pooled ones. As in
    // sectionHull, everything taken from these pools goes back, not just this call's share.
    pools.clipPolygons.recycleAll();
    pools.segments.recycleAll();
    pools.points.recycleAll();
    return !pieces.empty();
}
