#pragma once

class enEntity;

// An intrusive node of a circular doubly linked entity list. A list is a
// head link whose owner is none, walked from the head's next; an unlinked
// node points at itself, so unlinking twice is harmless. Every operation is
// O(1) and allocates nothing. Not copyable: the neighbours point at it.
class enEntityLink
{
public:
    explicit enEntityLink(enEntity* owner = nullptr) : m_owner(owner) {}
    ~enEntityLink() { unlink(); }

    enEntityLink(const enEntityLink&) = delete;
    enEntityLink& operator=(const enEntityLink&) = delete;

    enEntity* getOwner() const { return m_owner; }
    enEntityLink* getNext() const { return m_next; }
    enEntityLink* getPrevious() const { return m_previous; }

    bool isLinked() const { return m_next != this; }
    // For a head: no entity on the list.
    bool isEmpty() const { return !isLinked(); }

    void unlink();
    // Unlinks this node, then puts it in front of position (at the tail of
    // a list when position is its head).
    void insertBefore(enEntityLink& position);
    void insertAfter(enEntityLink& position);

private:
    enEntity* m_owner;
    enEntityLink* m_next = this;
    enEntityLink* m_previous = this;
};
