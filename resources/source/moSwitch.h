#pragma once
// A switch: its children are switch cases, of which an entity's switch
// state picks the one drawn. Its own node name stays empty.

#include "resources/source/moNode.h"

#include <cstdint>
#include <string>

class moSwitch : public moNode
{
public:
    moSwitch() { optimisable = false; }

    moSwitch* asSwitch() override { return this; }
    std::unique_ptr<moNode> clone() const override { return std::unique_ptr<moNode>(new moSwitch(*this)); }

    std::string switchName; // empty: none
    std::int32_t caseCount = 0;

protected:
    moSwitch(const moSwitch&) = default;
    void dumpLine(const moDumpOptions& options) const override;
};
