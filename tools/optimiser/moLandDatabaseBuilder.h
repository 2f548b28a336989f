#pragma once
// Fills a land database from the nodes of a source model tagged "$landdb"
// (any case): every triangle of their meshes and of the meshes below them.

#include <memory>

class moLandDatabase;
class moModel;
class moNode;

class moLandDatabaseBuilder
{
public:
    // The model's ground, or none when no node carries the tag or its ground
    // does not fit a grid (logged).
    static std::unique_ptr<moLandDatabase> build(moModel& root);

private:
    template <class Visit>
    static void forEachTriangle(const moModel& root, const moNode& node, Visit visit);
};
