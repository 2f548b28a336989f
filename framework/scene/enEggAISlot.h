#pragma once

#include "core/text/enName.h"
#include "core/xml/enXmlElement.h"

#include <memory>

// One behaviour slot of an egg: the behaviour's class name (id 0, "Null",
// is an empty slot) and the parameter element it reads when hatched, owned
// by the slot. Copies are deep, so eggs never share parameter trees.
class enEggAISlot
{
public:
    enEggAISlot() = default;
    enEggAISlot(const enEggAISlot&) = delete;
    enEggAISlot& operator=(const enEggAISlot&) = delete;

    // Deletes the element; the name becomes "Null".
    void clear();
    // clear(), then the other's name and a deep copy of its element.
    void assign(const enEggAISlot& other);

    bool isEmpty() const { return name.getId() == 0; }
    const enXmlElement* getParams() const { return m_params.get(); }
    enXmlElement* getParams() { return m_params.get(); }
    // Replaces (deletes) the old element; none allowed.
    void setParams(std::unique_ptr<enXmlElement> params) { m_params = std::move(params); }

    enName name;

private:
    std::unique_ptr<enXmlElement> m_params;
};
