#include "editor/cursor/wsEggCursorHolder.h"

#include "editor/cursor/enCursorEgg.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

void wsEggCursorHolder::make()
{
    if (m_made)
        return;
    m_entity = new enEntity;
    auto cursor = std::make_unique<enCursorEgg>();
    m_cursor = cursor.get();
    m_entity->setName(enName(kEntityName));
    m_entity->get3d().transform.setPosition({0.0f, 0.0f, 0.0f});
    m_entity->setAI(0, std::move(cursor));
    m_cursor->setCursorEntity(m_entity);

    auto part = std::make_unique<en2d>();
    part->appendCode(0);
    part->drawMode = en2d::kDrawOnView;
    part->flags = en2d::kVisible | en2d::kInterpolated;
    part->raiseAppearanceRevision();
    m_entity->set2d(std::move(part));
    m_made = 1;
}

void wsEggCursorHolder::destroy()
{
    if (!m_made)
        return;
    m_entity->kill();
    m_entity = nullptr;
    m_cursor = nullptr;
    m_made = 0;
}
