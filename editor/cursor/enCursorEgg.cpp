/*
 * Shows an egg list as display entities, paired with the eggs by index, and copies transforms and
 * models between the two. Building gives each entity its 3d part, the edit controllers registered
 * for the egg's slots and, depending on the egg and the edit mode, a 2d part and a screen
 * controller. Loading and storing then move data one way or the other. The list is looked up by
 * name on each call, and a missing one ends the call early. Controllers read their settings from
 * elements cloned or built here, so the eggs' own elements stay unchanged.
 */
#include "editor/cursor/enCursorEgg.h"

#include "behaviours/screen/aiBasic2DCursor.h"
#include "behaviours/screen/aiEn2dController.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enAIList.h"
#include "framework/entities/enEntity.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kEggListKey = "eggListName";
constexpr const char* kEggNameKey = "eggName";
constexpr const char* kSlotKey = "aiSlot";
constexpr const char* kScaleKey = "Scale";
constexpr const char* kUseTextKey = "UseText";
constexpr const char* kStringKey = "String";
constexpr const char* kCursorEggDefaultText = "Default";
constexpr float kEn2dScale = 1.0f;
constexpr float kPixelCursorScale = 320.0f;

// The slot's own element, else the registered behaviour's defaults; none
// when neither exists.
std::unique_ptr<enXmlElement> slotParams(const enEggAISlot& slot)
{
    // A clone, so the caller owns what it gets and the egg keeps its element.
    if (slot.getParams())
        return slot.getParams()->clone();
    if (const enAI* prototype = enAIList::instance().find(slot.name))
        return prototype->writeParams();
    return nullptr;
}

// Egg flags and 2d part flags are separate sets, so bits are mapped one by one. Other egg bits are
// dropped; kDraw2d selects the draw mode in buildEntities instead.
std::uint8_t partFlags(std::uint8_t eggFlags)
{
    std::uint8_t flags = 0;
    if (eggFlags & enEgg::kVisible)
        flags |= en2d::kVisible;
    if (eggFlags & enEgg::kZBuffered)
        flags |= en2d::kZBuffered;
    if (eggFlags & enEgg::kInterpolated)
        flags |= en2d::kInterpolated;
    return flags;
}

} // namespace

enCursorEgg::enCursorEgg()
{
    setSwitchPath(enName(kSwitchPath));
}

enEggList* enCursorEgg::list() const
{
    return enEggListManager::instance().getList(getListName());
}

void enCursorEgg::buildEntities()
{
    enEggList* eggs = list();
    if (!eggs)
        return;
    entities().clear();
    // The default when no egg is selected.
    setDraw2d(false);
    bool metSelected = false;
    for (int i = 0; i < eggs->getCount(); ++i)
    {
        const enEgg& egg = *eggs->getEgg(i);
        const std::size_t index = static_cast<std::size_t>(i);
        // Only the first selected egg decides. The selection may be shorter than the list, hence
        // the size test before the index.
        if (!metSelected && index < selection().size() && selection()[index] == 1)
        {
            metSelected = true;
            setDraw2d((egg.flags3d & enEgg::kDraw2d) != 0);
        }
        enEntity* entity = new enEntity;
        entity->get3d().setModelName(egg.modelName3d);
        entity->get3d().transform = egg.matrix3d;
        entity->setName(egg.name);
        // Comes before the screen controllers below, which also go into slot 0 and so are set
        // there last.
        addEditControllers(*entity, egg);
        if (egg.use2d == 1)
        {
            auto part = std::make_unique<en2d>();
            // The bank goes in before the code, so that the code lands in the run that uses this
            // bank.
            part->setRunImageBank(egg.imageBank2d);
            part->appendCode(static_cast<std::uint16_t>(egg.imageIndex2d));
            part->matrix = egg.matrix2d;
            part->flags = partFlags(egg.flags2d);
            part->drawMode = (egg.flags2d & enEgg::kDraw2d) ? en2d::kDrawOnView : en2d::kDrawIn3d;
            part->raiseAppearanceRevision();
            entity->set2d(std::move(part));
            if (getEditMode() == 1)
                addEn2dController(*entity, egg);
        }
        // Edit mode 0 looks at the 3d flags and mode 1 at use2d, so an entity gets at most one of
        // the two screen controllers.
        if (getEditMode() == 0 && (egg.flags3d & enEgg::kDraw2d))
            addPixelCursor(*entity, egg);
        entities().push_back(entity);
    }
    setEntitiesBuilt(true);
}

void enCursorEgg::addEditControllers(enEntity& entity, const enEgg& egg) const
{
    for (int s = 0; s < enEgg::kSlotCount; ++s)
    {
        const enEggAISlot& slot = egg.slots[s];
        if (slot.isEmpty())
            continue;
        // A slot named "TestPaceAI" looks for "EditControllerTestPaceAI".
        const std::string className = std::string(kEditControllerPrefix) + (slot.name.getText() ? slot.name.getText() : "");
        const enName controllerName(className.c_str());
        // A behaviour without a registered edit controller is passed over, and its slot gets none.
        if (!enAIList::instance().find(controllerName))
            continue;
        std::unique_ptr<enAI> controller = enAIList::instance().create(controllerName);
        if (!controller)
            continue;
        const std::unique_ptr<enXmlElement> params = controllerParams(slot, controllerName, egg.name, s);
        // Parameters are read before setAI, because the move leaves this pointer null. The
        // controller takes the same slot number as in the egg, which is also the number its aiSlot
        // key gives.
        controller->readParams(&entity, *params);
        entity.setAI(s, std::move(controller));
    }
}

std::unique_ptr<enXmlElement> enCursorEgg::controllerParams(const enEggAISlot& slot, enName controllerName,
                                                            enName eggName, int slotIndex) const
{
    // A getter reads the first value of a name and a setter appends, so the
    // keys naming this egg go first: an element copied from another egg may
    // still hold that egg's keys, and those must not be the ones read.
    auto params = std::make_unique<enXmlElement>(slot.getParams() ? slot.getParams()->getTag() : controllerName);
    enParamNode node(params.get());
    node.setString(kEggListKey, getListName());
    node.setString(kEggNameKey, eggName);
    node.setInt(kSlotKey, slotIndex);
    // With a copied element that holds eggName "Pace9" on an egg called "Pace2", the result lists
    // Pace2 and then Pace9, and a getter reads Pace2.
    if (slot.getParams())
        for (const enXmlElement* child = slot.getParams()->getFirstChild(); child != nullptr;
             child = child->getNextSibling())
            params->appendChild(child->clone());
    return params;
}

void enCursorEgg::addEn2dController(enEntity& entity, const enEgg& egg) const
{
    auto controller = std::make_unique<aiEn2dController>();
    // These values stand unless the matching slot supplies its own; each key is read separately,
    // so an element with only a Scale keeps the other two defaults.
    controller->scale = kEn2dScale;
    controller->useText = false;
    controller->string = enName(kCursorEggDefaultText);
    const enName wanted(aiEn2dController::kClassName);
    for (const enEggAISlot& slot : egg.slots)
    {
        if (slot.name != wanted)
            continue;
        if (std::unique_ptr<enXmlElement> params = slotParams(slot))
        {
            const enParamNode node(params.get());
            float scale = 0.0f;
            bool useText = false;
            enName text;
            if (node.getFloat(kScaleKey, scale))
                controller->scale = scale;
            if (node.getBool(kUseTextKey, useText))
                controller->useText = useText;
            if (node.getString(kStringKey, text))
                controller->string = text;
        }
        // Ends at the first slot with the wanted name, even when it had no parameters.
        break;
    }
    entity.setAI(0, std::move(controller));
}

void enCursorEgg::addPixelCursor(enEntity& entity, const enEgg& egg) const
{
    auto cursor = std::make_unique<aiBasic2DCursor>();
    cursor->scale = kPixelCursorScale;
    // Slot names are not compared here: the first slot whose parameters hold a Scale wins, and
    // those may be a registered behaviour's defaults. Slots without one are passed over, and 320
    // remains if none has it.
    for (const enEggAISlot& slot : egg.slots)
    {
        std::unique_ptr<enXmlElement> params = slotParams(slot);
        float scale = 0.0f;
        if (params && enParamNode(params.get()).getFloat(kScaleKey, scale))
        {
            cursor->scale = scale;
            break;
        }
    }
    entity.setAI(0, std::move(cursor));
}

void enCursorEgg::loadFromEggs()
{
    enEggList* eggs = list();
    if (!eggs)
        return;
    const std::size_t count = std::min(static_cast<std::size_t>(eggs->getCount()), entities().size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const enEgg& egg = *eggs->getEgg(static_cast<int>(i));
        enEntity& entity = *entities()[i];
        entity.get3d().transform = egg.matrix3d;
        // buildEntities sets the name as the egg has it, while this puts in the path-normalised
        // form. A later storeToEggs writes that form back into the egg.
        enName model;
        model.setFromPath(egg.modelName3d.getText() ? egg.modelName3d.getText() : "");
        entity.get3d().setModelName(model);
        if (en2d* part = entity.get2d())
        {
            part->matrix = egg.matrix2d;
            // Cleared first: clearing keeps the first run, so a bank set
            // before it would be dropped with the later runs.
            part->clearText();
            part->setRunImageBank(egg.imageBank2d);
            part->appendCode(static_cast<std::uint16_t>(egg.imageIndex2d));
        }
    }
}

void enCursorEgg::storeToEggs()
{
    enEggList* eggs = list();
    if (!eggs)
        return;
    const std::size_t count = std::min(static_cast<std::size_t>(eggs->getCount()), entities().size());
    for (std::size_t i = 0; i < count; ++i)
    {
        enEgg& egg = *eggs->getEgg(static_cast<int>(i));
        enEntity& entity = *entities()[i];
        egg.matrix3d = entity.get3d().transform;
        egg.modelName3d = entity.get3d().getModelName();
        if (en2d* part = entity.get2d())
        {
            egg.matrix2d = part->matrix;
            // Takes any scale or skew out of the egg's copy only; the displayed part keeps its
            // matrix, and the 3d transform above is stored as it is.
            egg.matrix2d.orthonormalise();
            // The last run is the one that received the bank on build or load. The egg's image
            // index is left as it was.
            egg.imageBank2d = part->getRuns().back().imageBank;
        }
    }
}

void enCursorEgg::lookAtEgg(int view, int index)
{
    enEggList* eggs = list();
    if (!eggs || index < 0 || index >= eggs->getCount())
        return;
    placeCamera(view, eggs->getEgg(index)->matrix3d.position());
}
