// A tool that adds a node of its own to the tree: a record for the node, the
// node as the last child of the current parent, then its children under it.
#pragma once

#include "editor/controls/wsUITreeView.h"
#include "editor/tools/wsEditTool.h"

class wsEditToolNode : public wsEditTool
{
public:
    void addToTree(std::int32_t param) override;

protected:
    explicit wsEditToolNode(enName className) : wsEditTool(className) {}

    // Adds the node's children under it; it is the current parent meanwhile.
    virtual void fillChildren() {}
    // The owner's tree; null without an owner.
    wsUITreeView* tree() const;
};
