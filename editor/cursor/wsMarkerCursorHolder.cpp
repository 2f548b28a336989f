#include "editor/cursor/wsMarkerCursorHolder.h"

#include "editor/cursor/enCursor.h"
#include "framework/entities/enEntity.h"

void wsMarkerCursorHolder::open()
{
    if (m_open)
        return;
    m_entity = new enEntity;
    auto cursor = std::make_unique<enCursor>();
    m_cursor = cursor.get();
    m_entity->setName(enName(kEntityName));
    m_entity->get3d().transform.setPosition({0.0f, 0.0f, 0.0f});
    m_entity->setAI(0, std::move(cursor));
    m_cursor->setCursorEntity(m_entity);
    m_open = true;
}

void wsMarkerCursorHolder::close()
{
    if (!m_open)
        return;
    m_entity->kill();
    m_entity = nullptr;
    m_cursor = nullptr;
    m_open = false;
}
