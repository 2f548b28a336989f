#pragma once

#include "framework/entities/enAI.h"

#include <memory>
#include <vector>

// The behaviour registry: one prototype per behaviour class, in order of
// registration, from which behaviours are made by class name. Emptied and
// refilled by every world reset. Look-ups walk the prototypes in order, so
// the first of two with the same class name wins. Main thread only.
class enAIList
{
public:
    // Made empty on first use, never destroyed.
    static enAIList& instance();

    // The registry owns the prototype from now on.
    void registerPrototype(std::unique_ptr<enAI> prototype);
    // A new behaviour with the class defaults; none for an unknown class.
    std::unique_ptr<enAI> create(enName className) const;
    // The prototype itself, to ask for its default parameters; none when unknown.
    const enAI* find(enName className) const;
    // Makes a behaviour of the class for an entity slot: reads the
    // parameters when there is an element, then puts it into the slot,
    // which starts it. An unknown class leaves the slot as it was, without
    // a message; the result says whether a behaviour was made.
    bool createInSlot(enEntity& entity, int slot, enName className, const enXmlElement* params) const;
    // Destroys every prototype; the array keeps its storage.
    void clear();
    // The class name of every prototype, in order, to the debug log.
    void dump() const;

    int getCount() const { return static_cast<int>(m_prototypes.size()); }
    int getCapacity() const { return static_cast<int>(m_prototypes.capacity()); }
    const enAI& getPrototype(int index) const { return *m_prototypes[static_cast<std::size_t>(index)]; }

private:
    enAIList() = default;

    std::vector<std::unique_ptr<enAI>> m_prototypes;
};
