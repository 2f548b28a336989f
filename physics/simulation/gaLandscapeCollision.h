#pragma once
// The physics manager's bridge to the collision world: it keeps the cars
// and free bodies it was given, registers their entities (and the
// landscape's) with the collision registry, lifts a new car or body out of
// the ground, and in every sub-step asks the registry for the contacts of
// every pair that can touch. Clamped objects meet no landscape and never
// each other; an active one that hits a clamped one wakes it. A clamped
// body whose reach is apart from the other side's is not asked about: the
// registry's own first test would have ended it without a contact. It owns
// the landscape's immovable body. Main thread only.

#include "core/collision/enCollisionReach.h"
#include "core/geometry/geF33m.h"
#include "core/geometry/geF3v.h"
#include "core/text/enName.h"

#include <cstdint>
#include <memory>
#include <vector>

class enCollisionBody;
class enCollisionRegistry;
class enEntity;
class gaContactSet;
class gaRigidBody;
class gaVehicle;

class gaLandscapeCollision
{
public:
    // The lift out of the ground gives up after this many tries.
    static constexpr int kMaxLifts = 20;
    // Gravity over one game step: what counts as resting until the first
    // collision pass sets the threshold to 0.
    static constexpr float kInitialThreshold = 9.81f * 0.033333335f; // m/s
    static constexpr float kPlaneThickness = 0.00001f;                 // m

    gaLandscapeCollision();
    ~gaLandscapeCollision();
    gaLandscapeCollision(const gaLandscapeCollision&) = delete;
    gaLandscapeCollision& operator=(const gaLandscapeCollision&) = delete;

    // Makes the landscape body the first time.
    void setLandscape(enName name);
    // Registers, refreshes, then lifts the object out of the ground.
    void addVehicle(gaVehicle* vehicle);
    void addRigidBody(gaRigidBody* body);
    // The landscape's link and the registry's entity links are forgotten.
    void clearRegistry();
    // Whether the registry installed now is the one clearRegistry last forgot.
    bool registryForgotten() const;
    // Forgets the cars and bodies whose entity has gone, then the
    // registry's vanished instances.
    void removeVanished();
    // Surface indices, plane thickness setting, and registration of every
    // entity that can be found. The registrations are made again only when
    // they could change something: not while the registry install is the
    // same, its count is where the last registrations began (so they changed
    // nothing), and the same entities with the same model names would be
    // registered with the same bodies and tags.
    void refresh();
    void collide(gaContactSet& contacts);
    // The passes between these are one game step's sub-steps, between which
    // nothing but the passes and the contacts' solution runs: only there can
    // one pass's clamped reaches stand for the next. Any other pass measures
    // them afresh.
    void beginStep() { markStep(true); }
    void endStep() { markStep(false); }

    bool containsVehicle(const gaVehicle* vehicle) const;
    bool containsBody(const gaRigidBody* body) const;
    // Raises a registered object 0.1, then 0.2 more, 0.3 more ... until it
    // no longer meets the landscape, or kMaxLifts tries.
    void liftVehicle(gaVehicle* vehicle);
    void liftBody(gaRigidBody* body);

    gaRigidBody* getLandscapeBody() const { return m_landscapeBody.get(); }
    enName getLandscapeName() const { return m_landscapeName; }
    const std::vector<gaVehicle*>& registeredVehicles() const { return m_registeredVehicles; }
    const std::vector<gaRigidBody*>& registeredBodies() const { return m_registeredBodies; }
    std::int32_t getBodySurface() const { return m_bodySurface; }
    std::int32_t getWheelSurface() const { return m_wheelSurface; }

    float contactThreshold = kInitialThreshold; // m/s; the manager sets 0 before each pass

private:
    // One registration, with what it reads beyond the registry.
    struct Registration
    {
        enEntity* entity = nullptr;
        enCollisionBody* body = nullptr;
        std::int32_t surface = 0;
        std::int32_t model = 0; // the entity's model name's id
        bool operator==(const Registration&) const = default;
    };
    enEntity* findLandscape();
    // Each registration refresh makes, in order, handed to the visit until
    // it answers false; false then.
    template <class Visit>
    bool listRegistrations(Visit&& visit);
    // Whether the last registrations stand for today's: the same registry
    // install at the count they started from, the same entries.
    bool registrationsStand(std::uint64_t count, std::uint64_t installs);
    // Raises the body until its entity no longer meets the landscape.
    void lift(gaRigidBody& body, enEntity* entity, const char* what);
    // In or out of a step; nothing measured stands across either.
    void markStep(bool within);
    void partition();
    // A pair test of two entities found by name; false when one is gone.
    bool collidePair(enEntity* a, enEntity* b, gaContactSet& contacts);
    void collideCars(gaContactSet& contacts);
    // The cars' reaches (active ones, then clamped ones), when at least two
    // cars are active and each is a boxed hull: every car is then brought up
    // to date by its first pair test anyway. None otherwise, and no car pair
    // is skipped.
    void measureCarReaches();
    // The active cars' wheels' reaches, kWheelCount a car in list order,
    // when the cars' reaches were measured: every wheel is then met first by
    // a boxed hull, whose test brings it up to date anyway. None otherwise,
    // and no wheel pair is skipped. A race car's wheel has no shape of its
    // own, so its pairs are all skipped.
    void measureWheelReaches();
    // Whether the last pass's wheel reaches stand: for the same wheel
    // entities in the same order, when none was bounded (such a reach reads
    // nothing but the registry and the wheel's model name), within one step,
    // where no pass changes either, or across steps while the registry's
    // count and every wheel's model name stay.
    bool wheelReachesStand();
    bool wheelModelsStay() const;
    // The pair test unless both reaches were measured and are apart.
    bool collideReaching(enEntity* a, std::size_t reachA, enEntity* b, std::size_t reachB, gaContactSet& contacts);
    void collideBodies(gaContactSet& contacts);
    // The clamped bodies' reaches, one each in list order, when an active car
    // meets every kind of body; none otherwise, and no pair is skipped. With
    // them, their largest radius for the quick check below.
    void measureClampedReaches();
    // Whether the last pass's clamped reaches stand: the same bodies in the
    // same order, each with the same entity, model name, and pose (or, for a
    // cylinder, entity position) to the bit, within one step, where nothing
    // changes the registry, or across steps while the registry's count stays.
    bool clampedReachesStand();
    // The poses the reaches stand on, when each bounded one is placed by
    // its own body's pose or, for a cylinder, its own entity alone; with the
    // registry's count that held while they were measured (kUncounted: none).
    void holdClampedPoses(std::uint64_t count);
    // A coarse check, before the exact one, that the body is farther from the
    // boxed hull's reach along x or z than any clamped body's reach allows:
    // such a pair is apart by a wide margin.
    static bool clearlyApart(const enCollisionReach& boxed, double span, const enCollisionReach& body);
    // The check along one axis.
    static bool farAlong(float a, float b, double span);
    // The clamped bodies by their reach's centre x, the unbounded first,
    // sorted again from the last pass's order (mostly sorted already).
    void sortClampedByX();
    // The clamped bodies a coarse check around the reach does not pass
    // along x, the unbounded included, in list order.
    void nearAlongX(const enCollisionReach& reach, double span);
    // The entity against every clamped body whose reach its own may meet,
    // in list order; a hit wakes the body. The entity's reach is measured
    // unless given: nothing in a pass moves a body, so a car's reach taken
    // earlier in it still holds.
    void collideWithClampedBodies(enEntity* entity, bool clampedFirst, gaContactSet& contacts,
                                  const enCollisionReach* known = nullptr);
    void wakeVehicle(gaVehicle& vehicle);
    static void wakeBody(gaRigidBody& body);

    enName m_landscapeName;
    std::unique_ptr<gaRigidBody> m_landscapeBody;
    std::vector<gaVehicle*> m_registeredVehicles;
    std::vector<gaVehicle*> m_activeVehicles;
    std::vector<gaVehicle*> m_clampedVehicles;
    std::vector<gaRigidBody*> m_registeredBodies;
    std::vector<gaRigidBody*> m_activeBodies;
    std::vector<gaRigidBody*> m_clampedBodies;
    std::vector<enCollisionReach> m_clampedReaches; // kept for its room
    // What a clamped body's reach was measured at.
    struct ClampedPose
    {
        const gaRigidBody* body = nullptr;
        const enEntity* entity = nullptr;
        geF3v position;
        geF33m orientation;
        geF3v offset;
        std::int32_t model = 0;
        bool byEntity = false; // a cylinder: its centre is its entity's position
        geF3v placed;          // that position
    };
    std::vector<ClampedPose> m_clampedPoses; // kept for its room
    bool m_clampedPosesHeld = false; // within the step
    std::uint64_t m_clampedCount = 0;  // the registry's count the poses stand on across steps; 0: none
    bool m_withinStep = false;
    // The bounded clamped bodies' largest radius, when every one is finite
    // and not negative (spanned).
    float m_clampedRadius = 0.0f;
    bool m_clampedSpanned = true;
    // Positions in the clamped list by centre x, kept sorted while spanned.
    std::vector<std::uint32_t> m_clampedByX;
    std::vector<float> m_clampedKeys; // a clamped body's centre x; below all for an unbounded one
    std::vector<float> m_sortedKeys;  // the keys in that order
    std::size_t m_unboundedClamped = 0; // at the front of m_clampedByX
    std::vector<std::uint32_t> m_nearClamped; // kept for its room
    std::vector<enCollisionReach> m_carReaches;     // kept for its room
    std::vector<enCollisionReach> m_wheelReaches;   // kept for its room
    std::vector<const enEntity*> m_wheelEntities;   // the reaches' entities
    std::vector<std::int32_t> m_wheelModels;        // their model names' ids
    bool m_wheelReachesHeld = false;                // within the step
    std::uint64_t m_wheelCount = 0;                 // the registry's count they stand on; 0: none
    std::uint64_t m_forgottenRegistry = ~std::uint64_t{0}; // the install clearRegistry met
    std::vector<Registration> m_registrations; // the last ones made
    std::uint64_t m_heldCount = 0;    // the registry's count they started from; 0: none held
    std::uint64_t m_heldInstalls = 0; // the registry install they were made in
    std::int32_t m_bodySurface = -1;
    std::int32_t m_wheelSurface = -1;
};
