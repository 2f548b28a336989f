/*
 * Picks a model from a fixed table at start and then only turns it. The parameters must be read
 * before start(), which takes the broker key from them; update() adds the speed to a running angle
 * and turns the matrix in place, except while the editors are open.
 */
#include "game/frontend/models/gaFrontendCupSpinnerAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/models/gaFrontendModelTurn.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

#include <string>

namespace
{
using gaFrontendSharedNames::kModelKey;
using gaFrontendSharedNames::kSpeedKey;
constexpr const char* kCupFolder = "Frontend/Cups/";

// Two medals, the championship trophy, the five rally cups (one model for
// the three races of each), the challenge cup and the studio's cup.
constexpr std::array<const char*, gaFrontendCupSpinnerAI::kCupCount> kCupNames = {
    "medal_gold",   "medal_silver", "championship_trophy", "rallycup_1", "rallycup_1",
    "rallycup_1",   "rallycup_2",   "rallycup_2",          "rallycup_2", "rallycup_3",
    "rallycup_3",   "rallycup_3",   "rallycup_4",          "rallycup_4", "rallycup_4",
    "rallycup_5",   "rallycup_5",   "rallycup_5",          "challenge_cup", "studio_cup",
};
// The array takes its size from kCupCount, so this holds the count at 20. Names left out of the
// list would become null entries.
static_assert(kCupNames.size() == 20, "one name per cup index");
}

gaFrontendCupSpinnerAI::gaFrontendCupSpinnerAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendCupSpinnerAI::create() const
{
    return std::make_unique<gaFrontendCupSpinnerAI>();
}

std::unique_ptr<enXmlElement> gaFrontendCupSpinnerAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kModelKey, m_modelKey);
    node.setFloat(kSpeedKey, m_speed);
    return element;
}

void gaFrontendCupSpinnerAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kModelKey, m_modelKey);
    node.getFloat(kSpeedKey, m_speed);
}

// The range is checked before the cast, since -1 as a size_t would become a huge index.
const char* gaFrontendCupSpinnerAI::cupName(std::int32_t cup)
{
    return cup >= 0 && cup < kCupCount ? kCupNames[static_cast<std::size_t>(cup)] : nullptr;
}

// An empty key gives index 0, the gold medal. Index 18 gives "Frontend/Cups/challenge_cup"; for 20
// or -1 the name stays empty and is still set, which clears any model the entity had.
void gaFrontendCupSpinnerAI::start(enEntity& entity)
{
    // Read once: a later change of the value is not followed.
    const std::int32_t cup = m_modelKey == enName() ? 0 : enBroker::instance().getInt(m_modelKey);
    enName model;
    if (const char* name = cupName(cup))
        model.setFromPath((std::string(kCupFolder) + name).c_str());
    entity.get3d().setModelName(model);
}

void gaFrontendCupSpinnerAI::update(enEntity& entity)
{
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    // Two updates at a speed of 0.5 bring the angle to 1.0.
    m_angle += m_speed;
    gaFrontendModelTurn::turnAboutY(entity.get3d().transform, m_angle);
}
