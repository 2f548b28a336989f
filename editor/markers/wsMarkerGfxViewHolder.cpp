#include "editor/markers/wsMarkerGfxViewHolder.h"

#include "editor/markers/wsMarkerGfxView.h"
#include "framework/entities/enEntity.h"

void wsMarkerGfxViewHolder::open()
{
    if (m_open)
        return;
    m_entity = new enEntity;
    auto view = std::make_unique<wsMarkerGfxView>();
    m_view = view.get();
    m_entity->setName(enName(kEntityName));
    m_entity->get3d().transform.setPosition({0.0f, 0.0f, 0.0f});
    m_entity->get3d().flags &= ~en3d::kVisible;
    m_entity->setAI(0, std::move(view));
    m_open = true;
}

void wsMarkerGfxViewHolder::close()
{
    if (!m_open)
        return;
    m_entity->kill();
    m_entity = nullptr;
    m_view = nullptr;
    m_open = false;
}
