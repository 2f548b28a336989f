/*
 * Stands in for collision, vehicle dynamics and network so that a physics manager can be driven by
 * a test. The registry, model and network doubles write into one shared journal, which makes the
 * order of calls across all three readable as a single list of strings such as "forceStep 0". A
 * test sets the public hooks and values, runs the code, then compares the journal and the separate
 * records. The fixture installs the doubles in SetUp and must take them out in TearDown, because
 * the places they are installed in outlive the test.
 */
#pragma once
// A physics world for the manager's tests: named entities, a collision
// registry whose pair answers a test scripts, and a vehicle model and
// network that journal every call made on them, all installed for the
// test and taken out after it.

#include "collision/primitives/moPlaneThickness.h"
#include "core/collision/enCollisionServices.h"
#include "framework/entities/enEntity.h"
#include "physics/simulation/gaPhysicsNetwork.h"
#include "physics/vehicle/gaVehicle.h"
#include "physics/vehicle/gaVehicleModel.h"
#include "physics/tests/gaPhysicsTest.h"

#include <functional>
#include <string>
#include <vector>

using gaJournal = std::vector<std::string>;

// Gives "?" both for a null entity and for a name without text, so a std::string is never built
// from a null pointer.
inline std::string nameOf(const enEntity* entity)
{
    const char* text = entity != nullptr ? entity->getName().getText() : nullptr;
    return text != nullptr ? text : "?";
}

class gaScriptedRegistry : public enCollisionRegistry
{
public:
    using Answer = std::function<bool(enEntity*, enEntity*, enContactSink&)>;

    explicit gaScriptedRegistry(gaJournal& journal) : m_journal(journal) {}

    void removeVanished() override { m_journal.push_back("registry removeVanished"); }
    void forgetEntities() override { m_journal.push_back("registry forgetEntities"); }
    // Registrations go to their own list, not to the journal, so they don't disturb comparisons of
    // call order. With addingChanges set, registering moves the count just as a registry that
    // tracks its changes would.
    void addModelInstance(enEntity* entity, enCollisionBody*, std::int32_t surface) override
    {
        added.push_back(nameOf(entity) + " " + std::to_string(surface));
        if (addingChanges)
            ++count;
    }
    std::uint64_t registrationCount() override { return count; }
    void markAllDirty() override { ++dirtyMarks; }
    // The plane thickness is sampled before the scripted answer runs, so entry i is the value in
    // force when the i-th pair was handed over. Without an answer the pair reports no contact.
    bool collidePair(enEntity* a, enEntity* b, enContactSink& sink) override
    {
        m_journal.push_back("collidePair " + nameOf(a) + " " + nameOf(b));
        thicknessAtPairs.push_back(moPlaneThickness::get());
        return answer ? answer(a, b, sink) : false;
    }
    enCollisionReach reachOf(enEntity* entity) override
    {
        return reach ? reach(entity) : enCollisionReach();
    }

    Answer answer;
    std::function<enCollisionReach(enEntity*)> reach; // none: never apart
    std::vector<std::string> added;
    std::vector<float> thicknessAtPairs;
    int dirtyMarks = 0;
    // The registration count a test sets; uncounted unless it does.
    std::uint64_t count = kUncounted;
    bool addingChanges = false; // every registration moves the count

private:
    gaJournal& m_journal;
};

// Each override writes the call and the car index and does nothing else, except for the two hooks
// and setClamped, which still reaches the base class.
class gaRecordingModel : public gaVehicleModel
{
public:
    explicit gaRecordingModel(gaJournal& journal) : m_journal(journal) {}

    std::unique_ptr<gaVehicle> makeVehicle(
        std::int32_t carIndex, enName entityName, const gaVehicleDescription&) override
    {
        note("makeVehicle", carIndex);
        return std::make_unique<gaVehicle>(carIndex, entityName);
    }
    void addForces(gaVehicle& v) override { note("addForces", v.carIndex); }
    void removeForces(gaVehicle& v) override { note("removeForces", v.carIndex); }
    void readInputs(gaVehicle& v) override { note("readInputs", v.carIndex); }
    void prepareStep(gaVehicle& v) override { note("prepareStep", v.carIndex); }
    // The entry is written before the hook runs, so whatever the hook adds to the journal follows
    // it. impactResponse keeps the same order.
    void forceStep(gaVehicle& v, float) override
    {
        note("forceStep", v.carIndex);
        if (onForceStep)
            onForceStep(v);
    }
    void impactResponse(gaVehicle& v) override
    {
        note("impactResponse", v.carIndex);
        if (onImpactResponse)
            onImpactResponse(v);
    }
    // Being const, this cannot call note; it can still write, because the journal is held by
    // reference.
    bool isResting(const gaVehicle& v) const override
    {
        m_journal.push_back("isResting " + std::to_string(v.carIndex));
        return resting;
    }
    void setClamped(gaVehicle& v, bool clamped) override
    {
        note(clamped ? "setClamped true" : "setClamped false", v.carIndex);
        gaVehicleModel::setClamped(v, clamped);
    }
    void writeBack(gaVehicle& v) override { note("writeBack", v.carIndex); }
    void createOutput(gaVehicle& v) override { note("createOutput", v.carIndex); }
    void resetOutput(gaVehicle& v, gaVehicleSampleRegistry&) override { note("resetOutput", v.carIndex); }
    void writeContactOutput(gaVehicle& v) override { note("writeContactOutput", v.carIndex); }
    void writeOutput(gaVehicle& v, gaVehicleSampleRegistry&) override { note("writeOutput", v.carIndex); }

    bool resting = false;
    std::function<void(gaVehicle&)> onForceStep;
    std::function<void(gaVehicle&)> onImpactResponse;

private:
    void note(const char* call, std::int32_t car) { m_journal.push_back(std::string(call) + " " + std::to_string(car)); }

    gaJournal& m_journal;
};

// Calls not overridden here keep the base class's answers, so the world stays outside a network
// game while the two per-step calls are journalled.
class gaRecordingNetwork : public gaPhysicsNetwork
{
public:
    explicit gaRecordingNetwork(gaJournal& journal) : m_journal(journal) {}

    void driveRemoteCars(const std::vector<std::unique_ptr<gaVehicle>>& vehicles) override
    {
        m_journal.push_back("driveRemoteCars " + std::to_string(vehicles.size()));
    }
    void sendLocalCars(gaPhysicsManager&) override { m_journal.push_back("sendLocalCars"); }

private:
    gaJournal& m_journal;
};

class gaPhysicsWorldTest : public gaPhysicsTest
{
protected:
    // The base fixture is set up first and torn down last, so the doubles are only ever installed
    // inside its lifetime. The plane thickness is global state and is put back at both ends, so no
    // test inherits another's value.
    void SetUp() override
    {
        gaPhysicsTest::SetUp();
        enCollisionServices::instance().installRegistry(&registry);
        gaVehicleModel::install(&model);
        gaPhysicsNetwork::install(&network);
        moPlaneThickness::set(moPlaneThickness::kInitial);
    }
    void TearDown() override
    {
        enCollisionServices::instance().restoreDefaults();
        gaVehicleModel::install(nullptr);
        gaPhysicsNetwork::install(nullptr);
        moPlaneThickness::set(moPlaneThickness::kInitial);
        gaPhysicsTest::TearDown();
    }

    // A new named entity, owned by the entity manager.
    static enEntity* makeEntity(const char* name)
    {
        auto* entity = new enEntity;
        entity->setName(enName(name));
        return entity;
    }
    // Killed and deleted, so its name finds nothing.
    static void removeEntity(enEntity* entity)
    {
        entity->kill();
        enEntityManager::instance().tick();
    }

    // Declared before the three doubles, which hold references to it: members are built in this
    // order and destroyed in reverse.
    gaJournal journal;
    gaScriptedRegistry registry{journal};
    gaRecordingModel model{journal};
    gaRecordingNetwork network{journal};
};
