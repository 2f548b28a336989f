#pragma once

#include "framework/entities/enAI.h"

#include <array>
#include <cstdint>
#include <memory>

class enController_Menu;

// Menu control events from the input manager's menu controller, with key
// repeat: up and down repeat after 14 steps and then every 4th, left and
// right give a held event every step and repeat every 26 steps. Reading its
// parameters gives the focus to the screen's first element.
class enUIController : public enAI
{
public:
    static constexpr const char* kClassName = "enUIController";

    enUIController();
    ~enUIController() override;

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    enController_Menu& getMenuController() { return *m_menu; }

private:
    enum Direction
    {
        kLeft,
        kRight,
        kUp,
        kDown,
        kDirectionCount
    };

    std::int32_t horizontal(Direction direction, std::int32_t event, std::int32_t heldEvent);
    std::int32_t vertical(Direction direction, std::int32_t event);

    std::int32_t m_firstActive = 1;
    std::unique_ptr<enController_Menu> m_menu;
    std::int32_t m_previous = 0;
    std::array<std::int32_t, kDirectionCount> m_held{};
    std::array<std::int32_t, kDirectionCount> m_limits{};
};
