// The node "Entities": one "Entity" node per entity on the entity manager's
// tick lists, highest tick priority first, each list in its order.
#pragma once

#include "editor/tools/wsEditToolNode.h"

class wsEditToolEntities : public wsEditToolNode
{
public:
    static constexpr const char* kClassName = "Entities";

    wsEditToolEntities() : wsEditToolNode(enName(kClassName)) {}

    std::unique_ptr<wsEditTool> create() const override { return std::make_unique<wsEditToolEntities>(); }
    std::string getText() const override { return kClassName; }

protected:
    void fillChildren() override;
};
