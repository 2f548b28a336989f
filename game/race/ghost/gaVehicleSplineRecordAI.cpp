#include "game/race/ghost/gaVehicleSplineRecordAI.h"

#include "game/race/ghost/gaSplineManager.h"

gaVehicleSplineRecordAI::gaVehicleSplineRecordAI(std::int32_t car, std::int32_t gridSlot)
    : enAI(enName(kClassName)), m_car(car), m_gridSlot(gridSlot)
{
    gaSplineManager::instance().addRecording(car, gridSlot);
}

std::unique_ptr<enAI> gaVehicleSplineRecordAI::create() const
{
    return std::make_unique<gaVehicleSplineRecordAI>(0, 0);
}
