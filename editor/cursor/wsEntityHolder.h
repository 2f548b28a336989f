// An editor's own entity carrying one behaviour in slot 0: made when the
// editor starts editing, killed when it stops. The behaviour is reached
// through the holder while it is open and its entity lives: an entity the
// world deleted meanwhile reads as none, behaviour and all.
#pragma once

#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityRef.h"

#include <memory>

template <class Behaviour>
class wsEntityHolder
{
public:
    wsEntityHolder() = default;
    wsEntityHolder(const wsEntityHolder&) = delete;
    wsEntityHolder& operator=(const wsEntityHolder&) = delete;

    // The entity, with its behaviour, dies at the next entity tick.
    void close()
    {
        if (!m_open)
            return;
        if (m_entity)
            m_entity->kill();
        m_entity.set(nullptr);
        m_behaviour = nullptr;
        m_open = false;
    }

    bool isOpen() const { return m_open; }
    Behaviour* behaviour() const { return m_entity ? m_behaviour : nullptr; }
    enEntity* entity() const { return m_entity.get(); }

protected:
    // A new entity of the name at the origin with the behaviour started in
    // slot 0; false, and nothing made, when open already.
    bool make(const char* name, std::unique_ptr<Behaviour> behaviour)
    {
        if (m_open)
            return false;
        enEntity* entity = new enEntity;
        m_entity = entity;
        m_behaviour = behaviour.get();
        entity->setName(enName(name));
        entity->get3d().transform.setPosition({0.0f, 0.0f, 0.0f});
        entity->setAI(0, std::move(behaviour));
        m_open = true;
        return true;
    }

private:
    Behaviour* m_behaviour = nullptr;
    enEntityRef m_entity;
    bool m_open = false;
};
