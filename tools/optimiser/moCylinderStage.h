#pragma once
// The model compiler's stage that gives a model tagged "$cylinder" its
// capped-cylinder collider. The template keeps its standard size whatever
// the tagged node holds; the node stays in the tree. The driver takes the
// result.

#include "collision/hulls/moCylinderTemplate.h"
#include "resources/source/moNode.h"

#include <memory>

class moCylinderStage
{
public:
    // Always true; the template is the result when the model has a tagged
    // node.
    bool build(moNode& root);
    moCylinderTemplate* result() const { return m_template.get(); }
    std::unique_ptr<moCylinderTemplate> takeResult() { return std::move(m_template); }

    static moNode* findCylinderNode(moNode& node);

private:
    std::unique_ptr<moCylinderTemplate> m_template;
};
