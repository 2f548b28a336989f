/*
 * Builds the broker key once in start and reads the matrix under it in each update, so a later
 * change of the entity's name is not followed.
 */
#include "framework/entities/AISimulateeTransform.h"

#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"

#include <string>

AISimulateeTransform::AISimulateeTransform()
    : enAI(enName(kClassName))
{
}

enName AISimulateeTransform::physicsTransformKey(const enEntity& entity)
{
    const char* name = entity.getName().getText();
    const std::string key = std::string("Physics/") + (name != nullptr ? name : "") + "/Transform";
    return enName(key.c_str());
}

std::unique_ptr<enAI> AISimulateeTransform::create() const
{
    return std::make_unique<AISimulateeTransform>();
}

void AISimulateeTransform::start(enEntity& entity)
{
    m_key = physicsTransformKey(entity);
    enBroker& broker = enBroker::instance();
    // A pose published before start is kept rather than overwritten with identity.
    if (!broker.isDefined(m_key))
        broker.setMatrix(m_key, geF44m::identity);
}

void AISimulateeTransform::update(enEntity& entity)
{
    // Holds for a fresh instance from create, which does not take over m_key.
    if (m_key.getId() == 0)
        return; // not started
    entity.get3d().transform = enBroker::instance().getMatrix(m_key);
}
