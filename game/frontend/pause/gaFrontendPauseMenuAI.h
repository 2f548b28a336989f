#pragma once

#include "framework/entities/enAI.h"
#include "framework/entities/enEntityRef.h"
#include "game/frontend/buttons/gaFrontendChoiceList.h"

#include <array>
#include <cstdint>
#include <memory>

class enController_Menu;

// The menu over a paused race: the race's pause request (its open key)
// opens it, pausing the freezable entities, lowering the three volumes to
// two thirds and silencing the force feedback of cars 0 and 1. Up and down
// move among CONTINUE and QUIT (wrapping), select chooses (QUIT asks the
// race to quit through "Controller/QuitRace"), back closes. Keys already held
// when it opens do nothing until released. Its own entity must not be
// freezable; the selection arrow it makes is not.
class gaFrontendPauseMenuAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendPauseMenuAI";
    static constexpr float kVolumeFactor = 0.6666667f;
    static constexpr float kRowStep = 30.0f;

    gaFrontendPauseMenuAI();
    ~gaFrontendPauseMenuAI() override;

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    bool isOpen() const { return m_open; }
    enEntity* getSelectionArrow() const { return m_selectionArrow.get(); }
    enController_Menu* getMenuController() const { return m_menu.get(); }

private:
    enum Press
    {
        kPressUp,
        kPressDown,
        kPressSelect,
        kPressBack,
        kPressCount
    };

    void setOpen(bool open);
    void previous();
    void next();
    void choose();
    void close();
    void draw();

    std::int32_t m_buttonId = 0;
    enName m_openKey;
    gaFrontendChoiceList m_choices;
    enName m_tilesName;
    std::int32_t m_font = 0;
    std::int32_t m_height = 0; // rows shown
    enName m_fontBank;
    bool m_open = false;
    std::array<bool, kPressCount> m_latches{true, true, true, true}; // the states of the previous step
    std::int32_t m_scrollTop = 0;
    // The list seen at the last draw: its address and revision, since a
    // replaced list may reuse the address.
    const void* m_lastList = nullptr;
    std::int32_t m_lastRevision = -1;
    std::array<float, 3> m_savedVolumes{}; // music, effects, engine
    enEntityRef m_self;
    enEntityRef m_selectionArrow;
    std::unique_ptr<enController_Menu> m_menu;
};
