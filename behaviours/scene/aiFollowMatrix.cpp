/*
 * Chases a position that other code publishes in the broker under matrixName. The matrix is read
 * afresh on each update, so a moving target is followed, and the entity waits in place while the
 * name is undefined.
 */
#include "behaviours/scene/aiFollowMatrix.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kMatrixKey = "BrokerMatrixName";
constexpr const char* kAiFollowMatrixSpeedKey = "Speed";
}

std::unique_ptr<enXmlElement> aiFollowMatrix::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kMatrixKey, matrixName);
    node.setFloat(kAiFollowMatrixSpeedKey, speed);
    return element;
}

void aiFollowMatrix::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kMatrixKey, matrixName);
    node.getFloat(kAiFollowMatrixSpeedKey, speed);
}

void aiFollowMatrix::update(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    if (!broker.isDefined(matrixName))
        return;
    geF44m& transform = entity.get3d().transform;
    const geF3v towards = broker.getMatrix(matrixName).position() - transform.position();
    // The distance is tested before the step, and the step is not shortened: at speed 1 from 0.6
    // away, the entity ends 0.4 beyond the target and rests there.
    if (towards.length() > kCloseEnough)
        transform.setRow(3, transform.position() + normalised(towards) * speed);
}
