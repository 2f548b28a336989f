/*
 * Turns six controls into a choice of language. Each update names the active control in the broker
 * text and raises one flag of six; a select then stores the language and asks for the title
 * screen. start must run first, as update does nothing until it has made the controller.
 */
#include "game/frontend/options/gaFEScreenLanguageAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/race/text/gaLocal.h"

namespace
{
constexpr const char* kLanguageTextKey = "Frontend/LanguageScreen/LanguageText";
constexpr std::int32_t kLanguageNamesId = 16;
constexpr std::int32_t kFirstLanguage = 1;
using gaFrontendScreenIds::kTitleScreen;
constexpr const char* kFlags[gaFEScreenLanguageAI::kLanguageCount] = {
    "Frontend/Language/English", "Frontend/Language/German",  "Frontend/Language/French",
    "Frontend/Language/Italian", "Frontend/Language/Spanish", "Frontend/Language/Portuguese"};
}

gaFEScreenLanguageAI::gaFEScreenLanguageAI() : enAI(enName(kClassName)), m_textKey(kLanguageTextKey)
{
}

std::unique_ptr<enAI> gaFEScreenLanguageAI::create() const
{
    return std::make_unique<gaFEScreenLanguageAI>();
}

void gaFEScreenLanguageAI::start(enEntity&)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    if (enUIBrokerAccess::instance().getActive() == gaFrontendScreenController::kNothing)
        m_controller->setActiveControl(kFirstLanguage);
}

void gaFEScreenLanguageAI::setLanguageFlag(std::int32_t control, bool active)
{
    if (control < kFirstLanguage || control > kLanguageCount)
        return;
    enBroker::instance().setBool(enName(kFlags[control - kFirstLanguage]), active);
}

void gaFEScreenLanguageAI::update(enEntity&)
{
    if (!m_controller)
        return;
    // The tick runs before the pending check, so a change requested in one update is carried out
    // by the next while the rest of the page stands still.
    m_controller->tick();
    if (m_controller->changePending())
        return;
    const std::int32_t active = enUIBrokerAccess::instance().getActive();
    enBroker::instance().setStringText(m_textKey.getText(), gaLocal::instance().textVariant(kLanguageNamesId, active));
    for (std::int32_t control = kFirstLanguage; control <= kLanguageCount; ++control)
        setLanguageFlag(control, active == control);
    const std::int32_t result = m_controller->process(true);
    // Results outside 1 to 6 are ignored, so back does not leave this page.
    if (result >= kFirstLanguage && result <= kLanguageCount)
    {
        // Controls count from 1 and languages from 0: control 3, French, stores language 2.
        gaLocal::instance().setLanguage(active - 1);
        m_controller->requestChange(kTitleScreen);
    }
}
