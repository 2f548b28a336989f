#pragma once

#include "physics/contacts/gaContactFilter.h"
#include "physics/contacts/gaContactSet.h"
#include "physics/tests/gaPhysicsTest.h"

#include <memory>
#include <vector>

// Bodies of unit mass and inertia, fixed obstacles and one contact set
// whose pass is started fresh for each test, so the program-wide record
// pools start every test with nothing in use.
class gaContactTest : public gaPhysicsTest
{
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr geF3v kUp = geF3v::unitY;

    void SetUp() override
    {
        gaPhysicsTest::SetUp();
        set.update(kStep);
    }
    void TearDown() override
    {
        set.update(kStep);
        gaPhysicsTest::TearDown();
    }

    gaRigidBody& movingBody(const geF3v& position, const geF3v& velocity = geF3v::zero)
    {
        gaRigidBody& body = newBody();
        body.position = position;
        body.velocity = velocity;
        body.linearMomentum = velocity * body.mass;
        return body;
    }
    gaRigidBody& fixedBody(const geF3v& position = geF3v::zero)
    {
        gaRigidBody& body = newBody();
        body.makeStatic();
        body.position = position;
        return body;
    }

    // A point contact with everything the narrow phase gives, tags 7 and 8.
    gaContactRecord& addContact(gaRigidBody& a, gaRigidBody& b, const geF3v& point, const geF3v& normal,
        float time = 0.001f, float depth = 0.0f, float restitution = 0.0f, float friction = 0.0f)
    {
        set.contacts().addContact(&a, &b, point, normal, time, depth, restitution, friction,
            enContactSink::kPointContact, geF3v::zero, geF3v::zero, 7, 8);
        return *set.contacts().entries().back();
    }

    gaContactSet set;
    gaContactFilter filter;

private:
    gaRigidBody& newBody()
    {
        m_bodies.push_back(std::make_unique<gaRigidBody>(enName("Body")));
        return resetBody(*m_bodies.back());
    }

    std::vector<std::unique_ptr<gaRigidBody>> m_bodies;
};
