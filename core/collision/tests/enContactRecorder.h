/*
 * Stores the arguments of each addContact call as one Contact at the end of a public vector, so a
 * test can read the contacts back in call order. The body pointers are kept as given, so the
 * bodies must outlive any use made of them through a Contact.
 */
#pragma once

#include "core/collision/enContactSink.h"

#include <vector>

// A contact sink for collision tests: keeps every contact as it came.
class enContactRecorder : public enContactSink
{
public:
    struct Contact
    {
        enCollisionBody* bodyA;
        enCollisionBody* bodyB;
        geF3v point;
        geF3v normal;
        float time;
        float depth;
        float restitution;
        float friction;
        std::int32_t kind;
        geF3v direction1;
        geF3v direction2;
        std::int32_t tagA;
        std::int32_t tagB;
    };

    void addContact(enCollisionBody* bodyA, enCollisionBody* bodyB, const geF3v& point, const geF3v& normal,
        float time, float depth, float restitution, float friction, std::int32_t kind, const geF3v& direction1,
        const geF3v& direction2, std::int32_t tagA, std::int32_t tagB) override
    {
        // Initialisation is by position, so this list must follow the field order of Contact.
        contacts.push_back(Contact{bodyA, bodyB, point, normal, time, depth, restitution, friction, kind, direction1,
            direction2, tagA, tagB});
    }

    std::vector<Contact> contacts;
};
