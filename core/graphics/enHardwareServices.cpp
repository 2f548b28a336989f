#include "core/graphics/enHardwareServices.h"

enHardwareServices& enHardwareServices::instance()
{
    // Never destroyed: engine objects may draw or ask during program exit.
    static enHardwareServices* services = new enHardwareServices;
    return *services;
}

void enHardwareServices::install(enHardware* renderer, enModelInfo* modelInfo)
{
    m_renderer = renderer ? renderer : &m_nullRenderer;
    m_modelInfo = modelInfo ? modelInfo : &m_nullModelInfo;
}

void enHardwareServices::restoreDefaults()
{
    install(nullptr, nullptr);
}
