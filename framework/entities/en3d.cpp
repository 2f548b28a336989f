/*
 * Keeps what hangs on a 3D part in step with it and asks the renderer for its model bounds.
 */
#include "framework/entities/en3d.h"

#include "core/graphics/enHardwareServices.h"

en3d::~en3d() = default;

void en3d::setModelName(enName name)
{
    if (name != m_modelName)
        m_modelInstance.reset();
    m_modelName = name;
}

void en3d::setTrackMaker(std::unique_ptr<enTyreTracks> maker)
{
    // Set before the move below, which leaves maker empty.
    if (maker)
        maker->m_owner = this;
    m_trackMaker = std::move(maker);
}

const wsDxModelBounds* en3d::getBounds()
{
    return enHardwareServices::instance().getRenderer().getModelBounds(this);
}
