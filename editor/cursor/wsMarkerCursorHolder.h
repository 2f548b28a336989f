// The marker editor's cursor and the entity "enCursor" that carries it,
// opened when editing starts and closed when it stops.
#pragma once

class enCursor;
class enEntity;

class wsMarkerCursorHolder
{
public:
    static constexpr const char* kEntityName = "enCursor";

    wsMarkerCursorHolder() = default;
    wsMarkerCursorHolder(const wsMarkerCursorHolder&) = delete;
    wsMarkerCursorHolder& operator=(const wsMarkerCursorHolder&) = delete;

    // Nothing when open already.
    void open();
    // The entity, with its cursor, dies at the next entity tick.
    void close();

    bool isOpen() const { return m_open; }
    enCursor* cursor() const { return m_cursor; }
    enEntity* entity() const { return m_entity; }

private:
    enCursor* m_cursor = nullptr;
    enEntity* m_entity = nullptr;
    bool m_open = false;
};
