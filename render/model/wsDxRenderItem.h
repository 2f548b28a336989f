#pragma once
// What a model's draw is given for one entity: the model it drew last and,
// for an entity with a private copy of the model's draw tree, that tree.

class wsDxModel;
class wsDxModelNodeRef;

struct wsDxRenderItem
{
    wsDxModel* model = nullptr;                 // not owned
    const wsDxModelNodeRef* drawTree = nullptr; // not owned; null: the model's own
};
