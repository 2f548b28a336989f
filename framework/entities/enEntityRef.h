#pragma once

class enEntity;

// A weak reference to an entity: it reads as none from the moment the entity
// is deleted, so holders that outlive their entity (eggs, sound records)
// never follow a dangling pointer. The entity keeps its references on an
// intrusive list; setting, copying and the entity's death cost O(1) per
// reference and allocate nothing. Main thread only, like entities.
class enEntityRef
{
public:
    enEntityRef() = default;
    explicit enEntityRef(enEntity* entity) { set(entity); }
    enEntityRef(const enEntityRef& other) { set(other.m_entity); }
    enEntityRef& operator=(const enEntityRef& other);
    enEntityRef& operator=(enEntity* entity);
    ~enEntityRef() { set(nullptr); }

    // None (null) forgets the entity.
    void set(enEntity* entity);
    enEntity* get() const { return m_entity; }
    enEntity* operator->() const { return m_entity; }
    explicit operator bool() const { return m_entity != nullptr; }

private:
    friend class enEntity;

    // Called by the entity's destructor with the head of its list.
    static void releaseAll(enEntityRef*& head);

    void unlink();

    enEntity* m_entity = nullptr;
    enEntityRef* m_previous = nullptr;
    enEntityRef* m_next = nullptr;
};
