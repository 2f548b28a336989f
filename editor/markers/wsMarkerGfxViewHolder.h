// The marker editor's graphic view and the invisible entity "enGfxView"
// that carries it, opened when editing starts and closed when it stops.
#pragma once

class enEntity;
class wsMarkerGfxView;

class wsMarkerGfxViewHolder
{
public:
    static constexpr const char* kEntityName = "enGfxView";

    wsMarkerGfxViewHolder() = default;
    wsMarkerGfxViewHolder(const wsMarkerGfxViewHolder&) = delete;
    wsMarkerGfxViewHolder& operator=(const wsMarkerGfxViewHolder&) = delete;

    // Nothing when open already.
    void open();
    // The entity, with its view, dies at the next entity tick.
    void close();

    bool isOpen() const { return m_open; }
    wsMarkerGfxView* view() const { return m_view; }
    enEntity* entity() const { return m_entity; }

private:
    wsMarkerGfxView* m_view = nullptr;
    enEntity* m_entity = nullptr;
    bool m_open = false;
};
