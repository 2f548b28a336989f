#pragma once

#include "framework/entities/enAI.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

class gaFrontendScreenController;

// One page of the player's progress. The page's figures are its scene's
// widgets; the page itself only runs the page chooser: it puts its list of
// page titles and its own place in it into the broker, and when the
// scene's list widget moves "Frontend/Progress/Class" onto a neighbour it
// opens that page, once. Select or back returns to the main menu, replacing
// a page change asked for in the same update. Update: tick first.
// At its start it also writes the figures as a player reads them, for the
// scene's widgets: a cup, championship or invitation its best place ("1ST")
// or nothing, the challenges "YES" or "NO", the championship's best time.
class gaFEScreenProgressPageAI : public enAI
{
public:
    static constexpr std::int32_t kStays = -1;
    static constexpr std::int32_t kNoClass = -1;

    // A page: its screen, its list's titles as text (id, variant) pairs
    // (id 0 ends a shorter list), "Frontend/Progress/Class" at its start,
    // the screen each Class value 0 to 2 leads to, or kStays, and the car
    // class (0 to 2) whose cups and championship it shows, or kNoClass.
    struct Page
    {
        std::int32_t screen;
        std::array<std::pair<std::int32_t, std::int32_t>, 3> titles;
        std::int32_t startClass;
        std::array<std::int32_t, 3> next;
        std::int32_t carClass;
    };

    gaFEScreenProgressPageAI(const char* className, const Page& page);
    ~gaFEScreenProgressPageAI() override;

    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    bool hasMoved() const { return m_moved; }
    const Page& getPage() const { return m_page; }

private:
    void showFigures() const;

    const Page& m_page;
    std::unique_ptr<gaFrontendScreenController> m_controller;
    bool m_moved = false;
};
