/*
 * Reads three process-wide settings when constructed and writes the same values back when
 * destroyed, so changes made to them in between last only as long as the object.
 */
#include "tools/optimiser/moBuildSettingsScope.h"

#include "collision/bsp/moBspBuildNode.h"
#include "collision/hulls/moHullKernel.h"
#include "collision/primitives/moPlaneThickness.h"

moBuildSettingsScope::moBuildSettingsScope()
    : m_planeThickness(moPlaneThickness::get()), m_hullThickness(moHullKernel::thickness()),
      m_axisSplitDepth(moBspBuildNode::axisSplitDepth())
{
}

moBuildSettingsScope::~moBuildSettingsScope()
{
    moPlaneThickness::set(m_planeThickness);
    moHullKernel::setThickness(m_hullThickness);
    moBspBuildNode::setAxisSplitDepth(m_axisSplitDepth);
}
