/*
 * Finds the contacts among the landscape, the cars and the loose bodies, and keeps their entities
 * registered for collision. Adding an object registers it through refresh and then lifts it out of
 * the ground. A collide pass sorts objects into active and clamped, tests the landscape, then
 * cars, then bodies, and wakes a clamped object that an active one touches. Bounding reaches
 * screen out distant pairs; the body tests reuse the reaches measured for the cars, so the cars
 * must go first. Registrations and reaches are kept between passes while the registry's count and
 * the compared state stand.
 */
#include "physics/simulation/gaLandscapeCollision.h"

#include "collision/primitives/moPlaneThickness.h"
#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/text/enLog.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "core/geometry/geWide.h"
#include "framework/entities/enEntityManager.h"
#include "physics/contacts/gaContactSet.h"
#include "physics/simulation/gaRigidBody.h"
#include "physics/vehicle/gaVehicle.h"
#include "physics/vehicle/gaVehicleModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr const char* kThicknessKey = "Physics/Plane/Thickness";
constexpr const char* kBodySurface = "$surfacetype(metal)";
constexpr const char* kWheelSurface = "$surfacetype(rubber)";
constexpr float kLandscapeRestitution = 1.0f;
constexpr float kLiftStep = 0.1f; // m, added to the lift at every try
// The coarse check's span over the exact check's largest reach: far above
// the roundings of either, so a pair it skips is apart there too.
constexpr double kSpanMargin = 1.01;
constexpr float kLargestFloat = std::numeric_limits<float>::max();

enCollisionRegistry& registry()
{
    return enCollisionServices::instance().getRegistry();
}

// Looks the name up once and keeps the result in link; a failed lookup leaves link null, so the
// next call tries again. A link has to be cleared when its entity goes, as clearRegistry does for
// the landscape.
enEntity* find(enName name, enEntity*& link)
{
    if (link == nullptr)
        link = enEntityManager::instance().findEntity(name);
    return link;
}

enEntity* entityOf(gaRigidBody& body)
{
    return find(body.entityName, body.landscapeLink);
}

bool isClamped(const gaRigidBody& body)
{
    return body.disabled;
}

// The id of the entity's model name; 0 for none.
std::int32_t modelOf(const enEntity* entity)
{
    return entity != nullptr ? entity->get3d().getModelName().getId() : 0;
}

bool isFinite(const geF3v& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

gaLandscapeCollision::gaLandscapeCollision() = default;
gaLandscapeCollision::~gaLandscapeCollision() = default;

void gaLandscapeCollision::setLandscape(enName name)
{
    m_landscapeName = name;
    if (m_landscapeBody != nullptr)
        return;
    // Made on the first call and kept from then on; until it exists findLandscape returns null and
    // the landscape takes no part in any test.
    m_landscapeBody = std::make_unique<gaRigidBody>(m_landscapeName);
    m_landscapeBody->reset();
    m_landscapeBody->restitution = kLandscapeRestitution;
    m_landscapeBody->makeStatic();
}

enEntity* gaLandscapeCollision::findLandscape()
{
    if (m_landscapeBody == nullptr)
        return nullptr;
    return find(m_landscapeName, m_landscapeBody->landscapeLink);
}

void gaLandscapeCollision::addVehicle(gaVehicle* vehicle)
{
    // The order matters: liftVehicle ignores a vehicle that is not in the list, and refresh must
    // have registered its entity before the lift can collide it.
    m_registeredVehicles.push_back(vehicle);
    refresh();
    liftVehicle(vehicle);
}

void gaLandscapeCollision::addRigidBody(gaRigidBody* body)
{
    m_registeredBodies.push_back(body);
    refresh();
    liftBody(body);
}

void gaLandscapeCollision::clearRegistry()
{
    // The landscape may have gone too: its link must not outlive it.
    if (m_landscapeBody != nullptr)
        m_landscapeBody->landscapeLink = nullptr;
    registry().forgetEntities();
    // Remembers which registry install was emptied; registryForgotten holds until the install
    // count moves on.
    m_forgottenRegistry = enCollisionServices::instance().registryInstalls();
}

bool gaLandscapeCollision::registryForgotten() const
{
    return m_forgottenRegistry == enCollisionServices::instance().registryInstalls();
}

void gaLandscapeCollision::removeVanished()
{
    // Drops the pointers from the lists; the vehicles and bodies themselves are not deleted here.
    std::erase_if(m_registeredVehicles, [](gaVehicle* vehicle) { return vehicle->findEntity() == nullptr; });
    std::erase_if(m_registeredBodies, [](gaRigidBody* body) { return entityOf(*body) == nullptr; });
    registry().removeVanished();
}

void gaLandscapeCollision::refresh()
{
    // Asked again on later calls for as long as both indices are negative, so the surface table
    // may appear after the first objects are added.
    if (m_bodySurface < 0 && m_wheelSurface < 0)
    {
        if (const enSurfaceTypeParser* table = enSurfaceTypeParser::instance())
        {
            m_bodySurface = table->findSurface(enName(kBodySurface));
            m_wheelSurface = table->findSurface(enName(kWheelSurface));
        }
    }
    static const enName thickness(kThicknessKey); // interned once: asked for every step
    if (enBroker::instance().isDefined(thickness))
        moPlaneThickness::set(enBroker::instance().getFloat(thickness));

    enCollisionRegistry& collision = registry();
    const std::uint64_t installs = enCollisionServices::instance().registryInstalls();
    // Taken before registering. If the count is 40 here and registering moves it to 43, 40 is
    // held, the next refresh sees a mismatch and registers again; once a pass leaves the count
    // alone, later ones return early.
    const std::uint64_t before = collision.registrationCount();
    if (registrationsStand(before, installs))
        return;
    m_registrations.clear();
    listRegistrations([this](const Registration& entry) {
        m_registrations.push_back(entry);
        return true;
    });
    for (const Registration& entry : m_registrations)
        collision.addModelInstance(entry.entity, entry.body, entry.surface);
    // Registrations that changed something leave the registry at another
    // count: they are made again next time.
    m_heldCount = before;
    m_heldInstalls = installs;
}

// One walk serves both to build the held list and to check it, so the two see the same order: each
// car followed by its wheels, then the bodies, then the landscape. Wheels are registered with
// their car's body. A visitor that returns false ends the walk.
template <class Visit>
bool gaLandscapeCollision::listRegistrations(Visit&& visit)
{
    auto note = [&visit](enEntity* entity, enCollisionBody* body, std::int32_t surface) {
        // A missing entity is passed over and does not end the walk.
        return entity == nullptr || visit(Registration{entity, body, surface, modelOf(entity)});
    };
    for (gaVehicle* vehicle : m_registeredVehicles)
    {
        if (!note(vehicle->findEntity(), &vehicle->body(), m_bodySurface))
            return false;
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
            if (!note(vehicle->findWheelEntity(w), &vehicle->body(), m_wheelSurface))
                return false;
    }
    for (gaRigidBody* body : m_registeredBodies)
        if (!note(entityOf(*body), body, body->collisionTag))
            return false;
    // The arguments are evaluated even when there is no landscape body, hence the test before
    // reading its tag.
    return note(findLandscape(), m_landscapeBody.get(), m_landscapeBody != nullptr ? m_landscapeBody->collisionTag : 0);
}

bool gaLandscapeCollision::registrationsStand(std::uint64_t count, std::uint64_t installs)
{
    // An uncounted registry offers nothing to compare, so its registrations are made again at
    // every refresh.
    if (count == enCollisionRegistry::kUncounted || count != m_heldCount || installs != m_heldInstalls)
        return false;
    // Walked against the held list, without making a new one.
    std::size_t k = 0;
    const bool same = listRegistrations([this, &k](const Registration& entry) {
        return k < m_registrations.size() && m_registrations[k++] == entry;
    });
    // Catches a list that became shorter: with six entries held and five walked, all five may
    // match, but k stops at 5.
    return same && k == m_registrations.size();
}

bool gaLandscapeCollision::containsVehicle(const gaVehicle* vehicle) const
{
    return std::find(m_registeredVehicles.begin(), m_registeredVehicles.end(), vehicle) != m_registeredVehicles.end();
}

bool gaLandscapeCollision::containsBody(const gaRigidBody* body) const
{
    return std::find(m_registeredBodies.begin(), m_registeredBodies.end(), body) != m_registeredBodies.end();
}

void gaLandscapeCollision::liftVehicle(gaVehicle* vehicle)
{
    if (vehicle != nullptr && containsVehicle(vehicle))
        lift(vehicle->body(), vehicle->findEntity(), "car");
}

void gaLandscapeCollision::liftBody(gaRigidBody* body)
{
    if (body != nullptr && containsBody(body))
        lift(*body, entityOf(*body), "body");
}

// Raises the body until it no longer meets the landscape. The offset itself grows at each try, so
// the steps are 0.1, 0.2 and 0.3 m and three tries raise the body 0.6 m in all. Does nothing
// without a landscape or an entity.
void gaLandscapeCollision::lift(gaRigidBody& body, enEntity* entity, const char* what)
{
    enEntity* landscape = findLandscape();
    if (landscape == nullptr || entity == nullptr)
        return;
    // Its contacts are thrown away; they go back to the pool with the next pass.
    gaContactSet discarded;
    geF3v offset;
    enCollisionRegistry& collision = registry();
    collision.markAllDirty();
    int tries = 0;
    while (collision.collidePair(entity, landscape, discarded.contacts()))
    {
        // Under an overhang every lift meets the landscape again.
        if (tries == kMaxLifts)
        {
            const char* name = body.entityName.getText();
            logPrintf("gaLandscapeCollision: %s %s still in the ground after %d lifts\n", what,
                name != nullptr ? name : "", kMaxLifts);
            return;
        }
        ++tries;
        offset.y = static_cast<float>(static_cast<geWide>(offset.y) + kLiftStep);
        body.position.y = static_cast<float>(static_cast<geWide>(body.position.y) + offset.y);
        // The body has moved, so the registry must not answer the next test from its earlier
        // position.
        collision.markAllDirty();
    }
}

// Rebuilds the four lists in registration order. An object woken during the pass stays in its
// clamped list until the next partition, so indices into these lists hold for the whole pass.
void gaLandscapeCollision::partition()
{
    m_activeVehicles.clear();
    m_clampedVehicles.clear();
    for (gaVehicle* vehicle : m_registeredVehicles)
        (isClamped(vehicle->body()) ? m_clampedVehicles : m_activeVehicles).push_back(vehicle);
    m_activeBodies.clear();
    m_clampedBodies.clear();
    for (gaRigidBody* body : m_registeredBodies)
        (isClamped(*body) ? m_clampedBodies : m_activeBodies).push_back(body);
}

bool gaLandscapeCollision::collidePair(enEntity* a, enEntity* b, gaContactSet& contacts)
{
    if (a == nullptr || b == nullptr)
        return false;
    return registry().collidePair(a, b, contacts.contacts());
}

void gaLandscapeCollision::wakeVehicle(gaVehicle& vehicle)
{
    // A car is released through the vehicle model, while wakeBody clears a loose body's flag
    // directly.
    gaVehicleModel::instance().setClamped(vehicle, false);
    vehicle.body().restCounter = 0;
}

void gaLandscapeCollision::wakeBody(gaRigidBody& body)
{
    body.disabled = false;
    body.restCounter = 0;
}

// Clamped objects are tested neither against the landscape nor against one another; they take part
// only through an active partner.
void gaLandscapeCollision::collide(gaContactSet& contacts)
{
    // The thickness is shared state that refresh may have set from the broker, so the pass puts
    // its own value back first.
    moPlaneThickness::set(kPlaneThickness);
    partition();
    registry().markAllDirty();

    if (enEntity* landscape = findLandscape())
    {
        for (gaVehicle* vehicle : m_activeVehicles)
            collidePair(landscape, vehicle->findEntity(), contacts);
        for (gaRigidBody* body : m_activeBodies)
            collidePair(landscape, entityOf(*body), contacts);
    }
    collideCars(contacts);
    collideBodies(contacts);
}

// Fills m_carReaches with the active cars first and the clamped ones after them, so clamped car k
// is at active + k. An empty list means that no screening is done; a filled one means at least two
// active cars, all with boxed hulls.
void gaLandscapeCollision::measureCarReaches()
{
    m_carReaches.clear();
    if (m_activeVehicles.size() < 2)
        return;
    enCollisionRegistry& collision = registry();
    m_carReaches.reserve(m_activeVehicles.size() + m_clampedVehicles.size());
    for (gaVehicle* vehicle : m_activeVehicles)
    {
        const enCollisionReach car = collision.reachOf(vehicle->findEntity());
        // One active car without a boxed hull gives up the screening for all of them, since users
        // of the list rely on that property.
        if (!car.boxedHull())
        {
            m_carReaches.clear();
            return;
        }
        m_carReaches.push_back(car);
    }
    for (gaVehicle* clamped : m_clampedVehicles)
        m_carReaches.push_back(collision.reachOf(clamped->findEntity()));
}

// False means no contact, whether the pair was screened out or tested. The reach indices are read
// only when the list is filled.
bool gaLandscapeCollision::collideReaching(enEntity* a, std::size_t reachA, enEntity* b, std::size_t reachB,
                                           gaContactSet& contacts)
{
    if (!m_carReaches.empty() && enCollisionReach::apart(m_carReaches[reachA], m_carReaches[reachB]))
        return false;
    return collidePair(a, b, contacts);
}

void gaLandscapeCollision::collideCars(gaContactSet& contacts)
{
    measureCarReaches();
    const std::size_t active = m_activeVehicles.size();
    for (std::size_t i = 0; i < active; ++i)
    {
        enEntity* car = m_activeVehicles[i]->findEntity();
        // Starting at i + 1 meets each pair once: three active cars give 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < active; ++j)
            collideReaching(car, i, m_activeVehicles[j]->findEntity(), j, contacts);
        for (std::size_t k = 0; k < m_clampedVehicles.size(); ++k)
        {
            gaVehicle* clamped = m_clampedVehicles[k];
            // The woken car remains in the clamped list, so its wheels are not tested in this
            // pass.
            if (collideReaching(car, i, clamped->findEntity(), active + k, contacts))
                wakeVehicle(*clamped);
        }
    }
    // A car's own wheels belong to its body: only other cars' wheels count.
    measureWheelReaches();
    for (std::size_t i = 0; i < active; ++i)
    {
        enEntity* car = m_activeVehicles[i]->findEntity();
        // Both directions are needed here, because car i against the wheels of car j is a
        // different test from car j against the wheels of car i.
        for (std::size_t j = 0; j < active; ++j)
        {
            if (j == i)
                continue;
            for (int w = 0; w < gaVehicle::kWheelCount; ++w)
            {
                // Matches the order in which measureWheelReaches fills its list; with four wheels
                // per car, wheel 2 of car 3 would be at 14.
                const std::size_t wheel = j * gaVehicle::kWheelCount + static_cast<std::size_t>(w);
                // Filled wheel reaches imply filled car reaches, since measureWheelReaches empties
                // its list when there are none, so index i is valid.
                if (!m_wheelReaches.empty() && enCollisionReach::apart(m_carReaches[i], m_wheelReaches[wheel]))
                    continue;
                collidePair(car, m_activeVehicles[j]->findWheelEntity(w), contacts);
            }
        }
    }
}

void gaLandscapeCollision::measureWheelReaches()
{
    if (!m_carReaches.empty() && wheelReachesStand())
        return;
    // Both grounds for reuse are withdrawn before measuring, so leaving early cannot leave old
    // reaches marked as current.
    m_wheelReachesHeld = false;
    m_wheelCount = enCollisionRegistry::kUncounted;
    m_wheelReaches.clear();
    m_wheelEntities.clear();
    m_wheelModels.clear();
    if (m_carReaches.empty())
        return;
    enCollisionRegistry& collision = registry();
    const std::uint64_t count = collision.registrationCount();
    m_wheelReaches.reserve(m_activeVehicles.size() * gaVehicle::kWheelCount);
    // Reuse compares no wheel positions, so it is allowed only if no wheel has a bounded reach,
    // whose centre would have to follow the wheel.
    bool unbounded = true;
    for (gaVehicle* vehicle : m_activeVehicles)
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
        {
            enEntity* wheel = vehicle->findWheelEntity(w);
            m_wheelEntities.push_back(wheel);
            m_wheelModels.push_back(modelOf(wheel));
            m_wheelReaches.push_back(collision.reachOf(wheel));
            unbounded = unbounded && !m_wheelReaches.back().bounded;
        }
    // Within a step the reaches are held outright; beyond it they stand only through the
    // registration count and the models.
    m_wheelReachesHeld = m_withinStep && unbounded;
    // A measure that changed the registry leaves it at another count.
    if (unbounded)
        m_wheelCount = count;
}

bool gaLandscapeCollision::wheelReachesStand()
{
    // The size test also keeps the walk below within m_wheelEntities when cars have been clamped
    // or woken since.
    if ((!m_wheelReachesHeld && m_wheelCount == enCollisionRegistry::kUncounted) ||
        m_wheelEntities.size() != m_activeVehicles.size() * gaVehicle::kWheelCount)
        return false;
    std::size_t k = 0;
    for (gaVehicle* vehicle : m_activeVehicles)
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
            if (vehicle->findWheelEntity(w) != m_wheelEntities[k++])
                return false;
    return m_wheelReachesHeld || (registry().registrationCount() == m_wheelCount && wheelModelsStay());
}

bool gaLandscapeCollision::wheelModelsStay() const
{
    for (std::size_t k = 0; k < m_wheelEntities.size(); ++k)
        if (modelOf(m_wheelEntities[k]) != m_wheelModels[k])
            return false;
    return true;
}

// Called with either value, it ends the holds that last for one step. What is held by registration
// count survives and is checked again.
void gaLandscapeCollision::markStep(bool within)
{
    m_withinStep = within;
    m_clampedPosesHeld = false;
    m_wheelReachesHeld = false;
}

void gaLandscapeCollision::measureClampedReaches()
{
    // Only while an active car meets every kind of body: every clamped body
    // is then brought up to date by today's first test of it anyway.
    // The cars' reaches, where measured, are every active car's and all
    // boxed hulls.
    enCollisionRegistry& collision = registry();
    // Filled car reaches already prove that an active car has a boxed hull; otherwise the cars are
    // asked until one has.
    const bool carMeetsAll =
        !m_clampedBodies.empty() &&
        (!m_carReaches.empty() ||
         std::any_of(m_activeVehicles.begin(), m_activeVehicles.end(),
                     [&](gaVehicle* vehicle) { return collision.reachOf(vehicle->findEntity()).boxedHull(); }));
    // The reaches, their radius, span and order then stand as the last
    // pass left them.
    if (carMeetsAll && clampedReachesStand())
        return;
    // Cleared before anything is measured, so that a pass which stops here or in holdClampedPoses
    // leaves nothing for clampedReachesStand to accept.
    m_clampedPosesHeld = false;
    m_clampedCount = enCollisionRegistry::kUncounted;
    m_clampedReaches.clear();
    m_clampedRadius = 0.0f;
    m_clampedSpanned = true;
    if (!carMeetsAll)
        return;
    // Read before the reachOf calls below, which may themselves change the registry.
    const std::uint64_t count = collision.registrationCount();
    m_clampedReaches.reserve(m_clampedBodies.size());
    for (gaRigidBody* clamped : m_clampedBodies)
        m_clampedReaches.push_back(collision.reachOf(entityOf(*clamped)));
    // A radius that is NaN, infinite or negative, or a centre that is not
    // finite, gives no span: the exact check may then call a pair near
    // whatever its distance along x or z.
    for (const enCollisionReach& reach : m_clampedReaches)
    {
        // Unbounded bodies are never screened by distance, so they neither spoil the span nor
        // widen it.
        if (!reach.bounded)
            continue;
        m_clampedSpanned =
            m_clampedSpanned && reach.radius >= 0.0f && reach.radius <= kLargestFloat && isFinite(reach.centre);
        // One radius for all the clamped bodies: a single span then covers the largest of them
        // and, with it, the smaller ones.
        m_clampedRadius = std::max(m_clampedRadius, reach.radius);
    }
    // Without a span the coarse check is off and the order is not read, so it may stay as it was.
    if (m_clampedSpanned)
        sortClampedByX();
    // A measure that changed the registry leaves it at another count.
    holdClampedPoses(count);
}

bool gaLandscapeCollision::clampedReachesStand()
{
    if (m_clampedPoses.size() != m_clampedBodies.size())
        return false;
    if (!m_clampedPosesHeld &&
        (m_clampedCount == enCollisionRegistry::kUncounted || registry().registrationCount() != m_clampedCount))
        return false;
    for (std::size_t k = 0; k < m_clampedBodies.size(); ++k)
    {
        const gaRigidBody& body = *m_clampedBodies[k];
        const ClampedPose& held = m_clampedPoses[k];
        // Bits, not values, as the sphere keeps its centre.
        if (held.body != &body || held.entity != body.landscapeLink ||
            std::memcmp(&held.position, &body.position, sizeof held.position) != 0 ||
            std::memcmp(&held.orientation, &body.orientationMatrix, sizeof held.orientation) != 0 ||
            std::memcmp(&held.offset, &body.centreOfMassOffset, sizeof held.offset) != 0 ||
            held.model != modelOf(held.entity))
            return false;
        if (held.byEntity)
        {
            // The entity cannot be null here, because holdClampedPoses holds nothing at all if one
            // link is null.
            const geF3v placed = held.entity->get3d().getMatrix().position();
            if (std::memcmp(&held.placed, &placed, sizeof placed) != 0)
                return false;
        }
    }
    return true;
}

// Records what the reaches were measured from. It is all or nothing: a return halfway leaves some
// poses written, but the flag and the count stay cleared, so they are not used.
void gaLandscapeCollision::holdClampedPoses(std::uint64_t count)
{
    if (!m_withinStep && count == enCollisionRegistry::kUncounted)
        return;
    m_clampedPoses.resize(m_clampedBodies.size());
    for (std::size_t k = 0; k < m_clampedBodies.size(); ++k)
    {
        const gaRigidBody& body = *m_clampedBodies[k];
        const enCollisionReach& reach = m_clampedReaches[k];
        // A hull may be placed by another body: such reaches are measured
        // at every pass.
        const bool byEntity = reach.bounded && reach.withoutHull;
        if (body.landscapeLink == nullptr || (reach.bounded && !byEntity && reach.body != &body))
            return;
        ClampedPose& held = m_clampedPoses[k];
        held.body = &body;
        held.entity = body.landscapeLink;
        held.position = body.position;
        held.orientation = body.orientationMatrix;
        held.offset = body.centreOfMassOffset;
        held.model = modelOf(body.landscapeLink);
        held.byEntity = byEntity;
        // A bounded reach without a hull follows the entity's matrix and not the body's pose, so
        // that position is kept as well.
        held.placed = byEntity ? body.landscapeLink->get3d().getMatrix().position() : geF3v();
    }
    m_clampedPosesHeld = m_withinStep;
    m_clampedCount = count;
}

// Orders the clamped bodies by centre x, as indices into the list. Keys 5, unbounded and 2 give
// the order 1, 2, 0, the sorted keys minus infinity, 2, 5, and one unbounded body in front.
void gaLandscapeCollision::sortClampedByX()
{
    const std::size_t count = m_clampedReaches.size();
    bool same = m_clampedByX.size() == count && m_clampedKeys.size() == count;
    // A changed number of bodies makes the old indices unusable, so the order starts again from
    // the list's own.
    if (m_clampedByX.size() != count)
    {
        m_clampedByX.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            m_clampedByX[k] = static_cast<std::uint32_t>(k);
    }
    // Spanned: every bounded centre is finite, so the unbounded ones' key is
    // below them all.
    m_clampedKeys.resize(count);
    for (std::size_t k = 0; k < count; ++k)
    {
        const enCollisionReach& reach = m_clampedReaches[k];
        const float key = reach.bounded ? reach.centre.x : -std::numeric_limits<float>::infinity();
        same = same && std::memcmp(&key, &m_clampedKeys[k], sizeof key) == 0;
        m_clampedKeys[k] = key;
    }
    // Resting bodies mostly keep their keys to the bit: the order made from
    // them stands.
    if (same)
        return;
    // Equal keys fall back on the index, so the same keys give the same order whatever order the
    // sort started from.
    auto before = [this](std::uint32_t a, std::uint32_t b) {
        return m_clampedKeys[a] < m_clampedKeys[b] || (m_clampedKeys[a] == m_clampedKeys[b] && a < b);
    };
    // From the last pass's order: resting bodies keep it, so one look each.
    for (std::size_t i = 1; i < count; ++i)
    {
        const std::uint32_t moving = m_clampedByX[i];
        std::size_t j = i;
        for (; j > 0 && before(moving, m_clampedByX[j - 1]); --j)
            m_clampedByX[j] = m_clampedByX[j - 1];
        m_clampedByX[j] = moving;
    }
    m_sortedKeys.resize(count);
    m_unboundedClamped = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        // The keys are copied out in sorted order so that nearAlongX can halve over one plain
        // array.
        m_sortedKeys[i] = m_clampedKeys[m_clampedByX[i]];
        if (!m_clampedReaches[m_clampedByX[i]].bounded)
            m_unboundedClamped = i + 1;
    }
}

// Collects the clamped bodies that may be near in x, with the unbounded ones always included. For
// x 10, span 3 and sorted keys minus infinity, 2, 8, 12 and 20, the run is 8 and 12: 2 is 8 away
// and 20 is 10 away.
void gaLandscapeCollision::nearAlongX(const enCollisionReach& reach, double span)
{
    const float x = reach.centre.x;
    auto apart = [x, span](float other) { return farAlong(x, other, span); };
    // The distance along x grows with the gap either side of x, rounding
    // included, so the bounded bodies it does not pass are one run of the
    // order, found by halving.
    std::size_t first = m_unboundedClamped;
    std::size_t end = m_sortedKeys.size();
    while (first < end)
    {
        const std::size_t middle = first + (end - first) / 2;
        const float key = m_sortedKeys[middle];
        // A key far to the right is apart too; testing the side keeps the halving condition true
        // up to one point and false after it.
        if (key < x && apart(key))
            first = middle + 1;
        else
            end = middle;
    }
    std::size_t last = first;
    end = m_sortedKeys.size();
    while (last < end)
    {
        const std::size_t middle = last + (end - last) / 2;
        const float key = m_sortedKeys[middle];
        if (!(key > x && apart(key)))
            last = middle + 1;
        else
            end = middle;
    }
    // Back in list order; the run is mostly a body or two.
    m_nearClamped.clear();
    // Inserts by list index, so the bodies are met, and their contacts added, in the same order as
    // in the plain loop over all of them.
    auto take = [this](std::uint32_t k) {
        std::size_t j = m_nearClamped.size();
        m_nearClamped.push_back(k);
        for (; j > 0 && m_nearClamped[j - 1] > k; --j)
            m_nearClamped[j] = m_nearClamped[j - 1];
        m_nearClamped[j] = k;
    };
    for (std::size_t i = 0; i < m_unboundedClamped; ++i)
        take(m_clampedByX[i]);
    for (std::size_t i = first; i < last; ++i)
        take(m_clampedByX[i]);
}

// A distance equal to the span is not far, and a NaN compares false, so in doubt the pair goes on
// to the next check.
bool gaLandscapeCollision::farAlong(float a, float b, double span)
{
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) > span;
}

// Distance along one horizontal axis is enough to separate a pair; height is not looked at.
bool gaLandscapeCollision::clearlyApart(const enCollisionReach& boxed, double span, const enCollisionReach& body)
{
    // Only a bounded body meets the distance check.
    return body.bounded &&
           (farAlong(boxed.centre.x, body.centre.x, span) || farAlong(boxed.centre.z, body.centre.z, span));
}

// Tests one entity against the clamped bodies and wakes those it touches. clampedFirst only sets
// the order in which the pair is handed over; known spares measuring the entity again and is
// ignored when no clamped reaches were measured.
void gaLandscapeCollision::collideWithClampedBodies(enEntity* entity, bool clampedFirst, gaContactSet& contacts,
                                                    const enCollisionReach* known)
{
    const bool measured = !m_clampedReaches.empty();
    const enCollisionReach reach = !measured ? enCollisionReach() : known ? *known : registry().reachOf(entity);
    // Against a boxed hull every bounded body meets the distance check; the
    // span bounds every pair's reach there, and with every centre finite the
    // squared distance is at least the square along x or z.
    const double largest = (static_cast<double>(reach.radius) + static_cast<double>(m_clampedRadius)) *
                               (1.0 + enCollisionReach::kRelativeMargin) +
                           enCollisionReach::kAbsoluteMargin;
    const bool coarse = measured && m_clampedSpanned && reach.boxedHull() && reach.radius >= 0.0f &&
                        std::isfinite(largest) && isFinite(reach.centre);
    // For radii 2 and 3, leaving the two small margins aside, the span is 5 × 1.01 = 5.05.
    const double span = largest * kSpanMargin;
    auto meet = [&](std::size_t k) {
        // The cheapest test goes first; the exact one below still decides for pairs that differ
        // mainly in height.
        if (coarse && clearlyApart(reach, span, m_clampedReaches[k]))
            return;
        if (measured && enCollisionReach::apart(reach, m_clampedReaches[k]))
            return;
        gaRigidBody* clamped = m_clampedBodies[k];
        enEntity* other = entityOf(*clamped);
        if (clampedFirst ? collidePair(other, entity, contacts) : collidePair(entity, other, contacts))
            wakeBody(*clamped);
    };
    if (!coarse)
    {
        // Without a usable span each clamped body is visited, and the exact check alone screens
        // where reaches exist.
        for (std::size_t k = 0; k < m_clampedBodies.size(); ++k)
            meet(k);
        return;
    }
    // The bodies left out are apart along x, which the coarse check passes.
    nearAlongX(reach, span);
    for (const std::uint32_t k : m_nearClamped)
        meet(k);
}

// Takes active bodies against each other and the clamped ones, then against active cars, then
// clamped cars, and last active cars against clamped bodies.
void gaLandscapeCollision::collideBodies(gaContactSet& contacts)
{
    measureClampedReaches();
    for (std::size_t i = 0; i < m_activeBodies.size(); ++i)
    {
        enEntity* body = entityOf(*m_activeBodies[i]);
        for (std::size_t j = i + 1; j < m_activeBodies.size(); ++j)
            collidePair(body, entityOf(*m_activeBodies[j]), contacts);
        collideWithClampedBodies(body, false, contacts);
    }
    for (gaRigidBody* active : m_activeBodies)
    {
        enEntity* body = entityOf(*active);
        for (gaVehicle* vehicle : m_activeVehicles)
            collidePair(body, vehicle->findEntity(), contacts);
    }
    for (gaRigidBody* active : m_activeBodies)
    {
        enEntity* body = entityOf(*active);
        for (gaVehicle* clamped : m_clampedVehicles)
        {
            if (collidePair(body, clamped->findEntity(), contacts))
                wakeVehicle(*clamped);
        }
    }
    // Here too the loose body is handed over before the car, as in the two loops above. Active
    // cars come first in m_carReaches, so i indexes both lists.
    for (std::size_t i = 0; i < m_activeVehicles.size(); ++i)
        collideWithClampedBodies(m_activeVehicles[i]->findEntity(), true, contacts,
                                 m_carReaches.empty() ? nullptr : &m_carReaches[i]);
}
