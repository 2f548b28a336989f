#include "editor/tools/wsEditToolEntity.h"

#include "framework/entities/enEntity.h"

#include <string>

namespace
{
constexpr const char* kSlotsText = "AIs";
} // namespace

std::string wsEditToolEntity::getText() const
{
    // Id 0 is "Null"; an id outside the name table has no text.
    return enName::fromId(m_param).textOrEmpty();
}

void wsEditToolEntity::fillChildren()
{
    wsUITreeView* view = tree();
    view->pushItem(kSlotsText, 0, 0);
    for (int slot = 0; slot < enEntity::kBehaviourSlots; ++slot)
        view->insertItem(std::to_string(slot).c_str(), 0, win32::treeLast, 0);
    view->popItem();
}
