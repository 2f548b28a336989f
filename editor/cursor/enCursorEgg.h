// The editor cursor over one egg list: one display entity per egg, in list
// order, apart from the eggs' own hatched entities, and the moved
// transforms copied back into the eggs. Main thread only.
#pragma once

#include "editor/cursor/wsEditorCursor.h"

#include "core/text/enName.h"

#include <memory>

class enEgg;
class enEggAISlot;
class enEggList;
class enXmlElement;

class enCursorEgg : public wsEditorCursor
{
public:
    static constexpr const char* kSwitchPath = "Editing/Eggs";
    static constexpr const char* kEditControllerPrefix = "EditController";

    enCursorEgg();

    void storeToItems() override { storeToEggs(); }
    void loadFromItems() override { loadFromEggs(); }
    void lookAtItem(int view, int index) override { lookAtEgg(view, index); }
    void buildEntities() override;

    void storeToEggs();
    void loadFromEggs();
    void lookAtEgg(int view, int index);

private:
    enEggList* list() const;
    void addEditControllers(enEntity& entity, const enEgg& egg) const;
    // The slot's parameters behind the keys that tell its edit controller
    // this list, this egg and this slot.
    std::unique_ptr<enXmlElement> controllerParams(const enEggAISlot& slot, enName controllerName, enName eggName,
                                                   int slotIndex) const;
    void addEn2dController(enEntity& entity, const enEgg& egg) const;
    void addPixelCursor(enEntity& entity, const enEgg& egg) const;
};
