#pragma once
// The model compiler's stage that turns the part of a source model marked
// "$chull" into the model's collision hull set and takes that part out of
// the tree, so it is neither drawn nor compiled further. One record per
// compilation; the driver takes the result.

#include "collision/hulls/moCollisionHulls.h"
#include "collision/hulls/moConvexHullBuilder.h"
#include "resources/source/moModel.h"

#include <memory>
#include <string>

class moChullNodeData
{
public:
    moChullNodeData() = default;
    moChullNodeData(const moChullNodeData&) = delete;
    moChullNodeData& operator=(const moChullNodeData&) = delete;
    ~moChullNodeData();

    // Leaves the hull set in the result, or none when the model has no
    // marked node or the marked part no triangles.
    void run(moModel& root);
    moCollisionHulls* result() const { return m_result.get(); }
    std::unique_ptr<moCollisionHulls> takeResult() { return std::move(m_result); }

    // The builder given the corners of every triangle under the node.
    void gather(moModel& root, const moNode& node);
    moConvexHullBuilder* builder() const { return m_builder.get(); }

    static moNode* findNode(moNode& node);
    static std::string parseName(const moNode& node);
    std::int32_t countPoints(const moNode& node) const;
    void collectPoints(const moNode& node, std::int32_t& index);

private:
    std::unique_ptr<moConvexHullBuilder> m_builder;
    std::unique_ptr<moCollisionHulls> m_result;
    moModel* m_model = nullptr;
};
