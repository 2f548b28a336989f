// The node of one entity, named by the entity's name (the name id is the
// tool's value), with "AIs" and its four behaviour slots "0" to "3" under it.
#pragma once

#include "editor/tools/wsEditToolNode.h"

class wsEditToolEntity : public wsEditToolNode
{
public:
    static constexpr const char* kClassName = "Entity";

    wsEditToolEntity() : wsEditToolNode(enName(kClassName)) {}

    std::unique_ptr<wsEditTool> create() const override { return std::make_unique<wsEditToolEntity>(); }
    std::string getText() const override;

protected:
    void fillChildren() override;
};
