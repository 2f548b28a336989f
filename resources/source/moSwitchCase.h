#pragma once
// One case of a switch: drawn while the entity's state equals its number.

#include "resources/source/moNode.h"

#include <cstdint>

class moSwitchCase : public moNode
{
public:
    moSwitchCase() { optimisable = false; }

    moSwitchCase* asSwitchCase() override { return this; }
    std::unique_ptr<moNode> clone() const override { return std::unique_ptr<moNode>(new moSwitchCase(*this)); }

    std::int32_t caseNumber = -1;

protected:
    moSwitchCase(const moSwitchCase&) = default;
    void dumpLine(const moDumpOptions& options) const override;
};
