/*
 * Shows a pace note to each car near a trigger by writing to that car's broker keys. Start hides
 * the trigger, stores its position and prepares the names, which update then uses to compare
 * distances. Triggers share two keys per car, the note and its owner, and the owner decides which
 * trigger may clear the note.
 */
#include "game/race/splits/gaRacePaceNoteAI.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>

namespace
{
constexpr const char* kTriggerParam = "Pace Note Trigger ID (Unique)";
constexpr const char* kNoteParam = "Pace Note ID (Graphics to Display)";
constexpr const char* kDistanceParam = "Distance";
constexpr std::int32_t kSkippedEvery = 3;
constexpr std::int32_t kRacePaceNoteAINoNote = -1;
} // namespace

gaRacePaceNoteAI::gaRacePaceNoteAI() : enAI(enName(kClassName)) {}

std::unique_ptr<enXmlElement> gaRacePaceNoteAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kTriggerParam, triggerId);
    node.setInt(kNoteParam, noteId);
    node.setFloat(kDistanceParam, distance);
    return element;
}

void gaRacePaceNoteAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kTriggerParam, triggerId);
    node.getInt(kNoteParam, noteId);
    node.getFloat(kDistanceParam, distance);
}

void gaRacePaceNoteAI::start(enEntity& entity)
{
    en3d& part = entity.get3d();
    part.flags &= ~en3d::kVisible;
    // Stored once, so distances are measured from where the trigger stood at start.
    m_position = part.getMatrix().position();

    enBroker& broker = enBroker::instance();
    // Limits the count to 0 to kMaxCars, so a negative number gives an empty list and update has
    // nothing to do.
    const std::int32_t carCount = std::clamp(gaRaceData::instance().getNumCars(), 0, gaRaceStarterAI::kMaxCars);
    m_names.assign(static_cast<std::size_t>(carCount), CarNames{});
    gaBrokerKey key;
    for (std::int32_t i = 0; i < carCount; ++i)
    {
        CarNames& names = m_names[static_cast<std::size_t>(i)];
        names.note = key.make("Race/Car", i, "/PaceNote");
        names.owner = key.make("Race/Car", i, "/PaceNoteOwner");
        names.car = key.make("Car", i);
        broker.setInt(names.note, kRacePaceNoteAINoNote);
    }
}

void gaRacePaceNoteAI::update(enEntity&)
{
    ++m_updateCount;
    // Updates 1 and 2 check the cars, 3 is skipped, 4 and 5 check again.
    if (m_updateCount % kSkippedEvery == 0)
        return;
    enBroker& broker = enBroker::instance();
    for (const CarNames& names : m_names)
    {
        const gaVehicleOutputData* output = gaVehicleOutputBroker::find(names.car);
        if (output == nullptr)
            continue;
        const std::int32_t owner = broker.getInt(names.owner);
        // A car at exactly the distance counts as outside.
        if ((output->values.position - m_position).length() < distance)
        {
            broker.setInt(names.note, noteId);
            broker.setInt(names.owner, triggerId);
        }
        else if (owner == triggerId)
        {
            // Reached only by the trigger whose id is stored as owner. If trigger 8 took over from
            // 7, then 7 leaves the note alone when the car moves out of its range. Ids must
            // therefore differ between triggers.
            broker.setInt(names.note, kRacePaceNoteAINoNote);
            broker.setInt(names.owner, kRacePaceNoteAINoNote);
        }
    }
}
