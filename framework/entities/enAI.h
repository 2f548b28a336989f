#pragma once

#include "core/text/enName.h"

#include <cstdint>
#include <memory>

class enEntity;
class enXmlElement;

// The base of every behaviour: what an entity does over time. Behaviours
// are made by class name from a registered prototype (enAIList), read their
// parameters from a parameter element whose tag is the class name, start
// once when put into an entity slot and update once per fixed step.
// A derived class passes its fixed class name to this constructor and
// overrides create() to make a fresh object of its own class.
class enAI
{
public:
    explicit enAI(enName className) : m_className(className) {}
    virtual ~enAI();

    enAI(const enAI&) = delete;
    enAI& operator=(const enAI&) = delete;

    enName getClassName() const { return m_className; }
    std::int32_t getIndex() const { return m_index; }
    void setIndex(std::int32_t index) { m_index = index; }

    // A new object of the same class with the class's default parameters,
    // never a copy of this object's. The base makes a bare enAI with the
    // same class name.
    virtual std::unique_ptr<enAI> create() const;
    // A new element holding the current parameters; none when the class
    // has no parameters (the base).
    virtual std::unique_ptr<enXmlElement> writeParams() const;
    // A key missing from the element sets that parameter to its type's
    // default, not to the class default. entity may be none (a prototype).
    virtual void readParams(enEntity* entity, const enXmlElement& params);
    // Once per fixed step while the entity is ticked.
    virtual void update(enEntity& entity);
    // Once, when the behaviour is put into a slot of the entity.
    virtual void start(enEntity& entity);

private:
    enName m_className;
    std::int32_t m_index = -1;
};
