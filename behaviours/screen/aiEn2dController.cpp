/*
 * Fills the entity's 2D part with its content once, then rebuilds the part's matrix on every
 * update as a scale plus the old position, which drops any rotation. Text gets there by pointing
 * the log at the part for one print.
 */
#include "behaviours/screen/aiEn2dController.h"

#include "core/text/enLog.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kAiEn2dControllerScaleKey = "Scale";
constexpr const char* kUseTextKey = "UseText";
constexpr const char* kStringKey = "String";
}

std::unique_ptr<enXmlElement> aiEn2dController::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kAiEn2dControllerScaleKey, scale);
    node.setBool(kUseTextKey, useText);
    node.setString(kStringKey, string);
    return element;
}

void aiEn2dController::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kAiEn2dControllerScaleKey, scale);
    node.getBool(kUseTextKey, useText);
    node.getString(kStringKey, string);
}

void aiEn2dController::printInto(en2d& part, const char* text)
{
    enWriter* before = enLog::swapSink(&part);
    logPrintf("%s", text);
    enLog::setSink(before);
}

void aiEn2dController::show(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (!part)
        return;
    // Read before clearText so that the new content keeps the bank of the last run; a part without
    // runs gets the empty name.
    const enName bank = part->getRuns().empty() ? enName() : part->getRuns().back().imageBank;
    part->clearText();
    part->setRunImageBank(bank);
    if (useText)
    {
        // An empty name or a null text is printed as an empty string, since %s must not be given
        // null.
        const char* text = string == enName() ? "" : string.getText();
        printInto(*part, text ? text : "");
    }
    else
    {
        part->appendCode(0);
    }
    // Set only after a part was found, so an entity without one is tried again on the next update.
    shown = true;
}

void aiEn2dController::update(enEntity& entity)
{
    if (!shown)
        show(entity);
    en2d* part = entity.get2d();
    if (!part)
        return;
    const geF3v position = part->matrix.position();
    geF44m scaled = geF44m::identity;
    geF44m::scale(geF44m::identity, scale, scaled);
    scaled.setPosition(position);
    part->matrix = scaled;
}
