// The egg editor's egg cursor and the entity that carries it, made when
// the editor opens and killed when it closes.
#pragma once

#include <cstdint>

class enCursorEgg;
class enEntity;

class wsEggCursorHolder
{
public:
    static constexpr const char* kEntityName = "enCursorEgg";

    wsEggCursorHolder() = default;
    wsEggCursorHolder(const wsEggCursorHolder&) = delete;
    wsEggCursorHolder& operator=(const wsEggCursorHolder&) = delete;

    // Nothing when made already.
    void make();
    // The entity, with its cursor, dies at the next entity tick.
    void destroy();

    bool isMade() const { return m_made != 0; }
    enCursorEgg* cursor() const { return m_cursor; }
    enEntity* entity() const { return m_entity; }

private:
    enCursorEgg* m_cursor = nullptr;
    enEntity* m_entity = nullptr;
    std::uint8_t m_made = 0;
};
