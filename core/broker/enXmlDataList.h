#pragma once

#include "core/text/enName.h"
#include "core/broker/enParams.h"

#include <memory>
#include <vector>

// The registry of parameter-set prototypes, one per class, in registration
// order; XmlData values are rebuilt from XML by the prototype of their class
// name. Lookup is a linear walk over a few dozen classes.
class enXmlDataList
{
public:
    // Made empty on first use and never destroyed.
    static enXmlDataList& instance();

    void add(std::unique_ptr<enParams> prototype);
    // The first prototype registered with that class name; null when none.
    const enParams* find(enName className) const;
    // Destroys every prototype.
    void clear() { m_prototypes.clear(); }

    int getCount() const { return static_cast<int>(m_prototypes.size()); }
    const enParams& get(int index) const { return *m_prototypes[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::unique_ptr<enParams>> m_prototypes;
};
