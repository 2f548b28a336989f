#pragma once

#include "core/broker/enBroker.h"
#include "framework/entities/enEntityManager.h"
#include "physics/simulation/gaRigidBody.h"

#include <gtest/gtest.h>

#include <array>

// Every test starts and ends with no entities and an empty broker.
class gaPhysicsTest : public testing::Test
{
protected:
    void SetUp() override { resetWorld(); }
    void TearDown() override { resetWorld(); }
    static void resetWorld()
    {
        enEntityManager::instance().clear();
        enBroker::instance().clear();
    }
};

// A body as every creator leaves it: constructed, then reset.
inline gaRigidBody& resetBody(gaRigidBody& body)
{
    body.reset();
    return body;
}

inline std::array<float, gaRigidBody::kStateCount> stateOf(const gaSimObject& object)
{
    std::array<float, gaRigidBody::kStateCount> state{};
    object.getState(state);
    return state;
}
