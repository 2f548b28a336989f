#pragma once

#include "behaviours/ui/enUINavigation.h"
#include "framework/entities/enAI.h"
#include "framework/entities/enEntityRef.h"
#include "game/frontend/buttons/gaFrontendChoiceList.h"

#include <cstdint>

class en2d;

// A drop-down choice: closed, it shows the chosen text of a broker
// StringList on one line; select opens it into a scrolling list with a
// selection arrow and up and down arrows, where up and down change the
// choice; select closes it keeping the choice, back closes it restoring the
// choice of the moment it opened. It never writes "UI/Enabled": a screen
// gives it a standard button of its id for that. A flash trigger makes the
// closed popup blink. Start makes four entities of its own (menu text,
// arrows); the popup kills them when it goes.
class gaFrontendPopupAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendPopupAI";
    static constexpr const char* kArrowBank = "Frontend/buttons/UpDownArrows";
    // The selection arrow is the up arrow turned a quarter turn to point
    // right: placed this far above its row's place and left of the rows, its
    // frame's width then runs down the screen from there.
    static constexpr float kSelectionArrowRise = 20.0f;
    static constexpr float kSelectionArrowGap = 20.0f;
    static constexpr std::int32_t kFlashSteps = 30;

    gaFrontendPopupAI();
    ~gaFrontendPopupAI() override;

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    bool isOpen() const { return m_open; }
    std::int32_t getScrollTop() const { return m_scrollTop; }
    enEntity* getMenu() const { return m_menu.get(); }
    enEntity* getUpArrow() const { return m_upArrow.get(); }
    enEntity* getDownArrow() const { return m_downArrow.get(); }
    enEntity* getSelectionArrow() const { return m_selectionArrow.get(); }

private:
    void handleEvent();
    void setOpen(bool open);
    void drawOpen();
    void drawClosed();
    // The menu shows only its own placement: rows 0 to 2 become the identity.
    void placeMenu(en2d& menu) const;
    void setMenuPriority(std::int8_t priority);
    void showButtonImage(std::int32_t image) const;

    std::int32_t m_buttonId = 0;
    enName m_openKey;
    enUINavigation m_navigation; // up and down only
    gaFrontendChoiceList m_choices;
    enName m_tilesName;
    std::int32_t m_font = 0;
    enName m_flashKey;
    enName m_buttonEggName;
    std::int32_t m_height = 0; // rows shown when open
    float m_arrowX = 0.0f;     // 2D units from the popup
    float m_upArrowY = 0.0f;
    float m_downArrowY = 0.0f;
    bool m_showSelected = true;

    bool m_open = false;
    std::int32_t m_savedValue = 0; // the value when the list opened
    std::int32_t m_scrollTop = 0;  // index of the first row shown
    std::int32_t m_flashCounter = 0;
    // The list seen at the last open draw: its address and revision, since
    // a replaced list may reuse the address.
    const void* m_lastList = nullptr;
    std::int32_t m_lastRevision = -1;
    enName m_fontBank;
    std::int8_t m_menuPriority = -1; // the draw priority set last

    enEntityRef m_menu;
    enEntityRef m_upArrow;
    enEntityRef m_downArrow;
    enEntityRef m_selectionArrow;
};
