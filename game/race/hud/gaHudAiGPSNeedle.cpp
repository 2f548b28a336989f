/*
 * Points an arrow along the course relative to the car's motion. Each update takes a flat heading
 * from the car, asks for a direction from the flow grid or the marker list, averages it with
 * earlier ones and turns the arrow by the angle between the two. Without a direction the update
 * ends before the averaging, so the arrow and the stored directions stay as they were.
 */
#include "game/race/hud/gaHudAiGPSNeedle.h"

#include "core/broker/enParamNode.h"
#include "core/services/enServiceSlot.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/flow/enFlowDataService.h"
#include "framework/flow/enFlowGrid.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

namespace
{
constexpr const char* kFlowNameKey = "Flow Name";
constexpr const char* kMarkerListKey = "MarkerList Name";
constexpr const char* kUseFlowKey = "Use FlowSystem";
constexpr const char* kDefaultFlow = "DefaultFlow";
constexpr const char* kDefaultMarkerList = "RaceLine";
constexpr float kVelocityLead = 0.1f; // seconds of velocity added to the forward axis

geF3v flattened(const geF3v& v)
{
    return normalised(geF3v{v.x, 0.0f, v.z});
}

bool isZero(const geF3v& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}
}

gaHudAiGPSNeedle::gaHudAiGPSNeedle()
    : gaHudWidget(enName(kClassName)), m_flowName(kDefaultFlow), m_markerListName(kDefaultMarkerList)
{
}

void gaHudAiGPSNeedle::writeOwn(enParamNode& node) const
{
    node.setString(kFlowNameKey, m_flowName);
    node.setString(kMarkerListKey, m_markerListName);
    node.setBool(kUseFlowKey, m_useFlowSystem);
}

void gaHudAiGPSNeedle::readOwn(enEntity*, const enParamNode& node)
{
    node.getString(kFlowNameKey, m_flowName);
    node.getString(kMarkerListKey, m_markerListName);
    node.getBool(kUseFlowKey, m_useFlowSystem);
}

void gaHudAiGPSNeedle::start(enEntity& entity)
{
    applyVisibility(entity);
    m_car = hudCar();
    // Kept because each update moves the arrow; offsets taken from its current position would add
    // up.
    if (const en2d* part = entity.get2d())
        m_base = part->matrix.row(3);
}

bool gaHudAiGPSNeedle::targetDirection(const geF3v& carPosition, geF3v& target) const
{
    if (m_useFlowSystem)
    {
        enFlowDataService* flow = enServiceSlot<enFlowDataService>::instance().get();
        if (flow == nullptr)
            return false;
        target = flow->getFlowGrid(m_flowName).descentAt(carPosition);
        return true;
    }
    const enMarkerList* list = enMarkerManager::instance().getList(m_markerListName);
    if (list == nullptr || list->isEmpty())
        return false;
    int nearest = 0;
    // Squared distances order the markers just as well and save the roots.
    float nearestDistance = (list->get(0).getPosition() - carPosition).lengthSquared();
    for (int i = 1; i < list->getCount(); ++i)
    {
        const float distance = (list->get(i).getPosition() - carPosition).lengthSquared();
        if (distance < nearestDistance)
        {
            nearest = i;
            nearestDistance = distance;
        }
    }
    // The last marker leads on to the first: with ten markers, 9 is followed by 0.
    const int next = (nearest + 1) % list->getCount();
    target = list->get(next).getPosition() - carPosition;
    return true;
}

geF3v gaHudAiGPSNeedle::smooth(const geF3v& target)
{
    m_sampleIndex = (m_sampleIndex + 1) % kSmoothingSlots;
    m_samples[static_cast<std::size_t>(m_sampleIndex)] = target;
    geF3v sum;
    bool any = false;
    for (const geF3v& sample : m_samples)
    {
        // Slots not yet filled are zero and are left out, as is a target that has no flat
        // direction.
        if (isZero(sample))
            continue;
        sum += sample;
        any = true;
    }
    // With no usable sample there is no sum to normalise.
    return any ? normalised(sum) : target;
}

void gaHudAiGPSNeedle::update(enEntity& entity)
{
    en2d* part = entity.get2d();
    const gaVehicleOutputData* record = outputOf(m_car);
    if (part == nullptr || record == nullptr)
        return;
    const geF44m& car = record->values.transform;
    // At speed the velocity outweighs the unit forward axis: at 30 it adds 3, so a sliding car's
    // heading follows its travel.
    const geF3v heading = flattened(normalised(car.row(2) + record->values.velocity * kVelocityLead));
    geF3v target;
    if (!targetDirection(car.position(), target))
        return;
    target = smooth(flattened(target));
    const float cosine = dot(heading, target);
    // This is the flat cross product. For heading +z and target +x the cosine is 0 and the sine
    // -1, so the arrow sits 32 to the -x side of its base.
    const float sine = target.z * heading.x - target.x * heading.z;
    setTurn(*part, cosine, sine, geF3v{m_base.x + kRadius * sine, m_base.y + kRadius * cosine, m_base.z});
}
