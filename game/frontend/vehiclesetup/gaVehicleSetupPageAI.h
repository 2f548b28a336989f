#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>
#include <vector>

class gaFrontendScreenController;

// What the four car set-up pages share: a page chooser (Int "Screen" over
// the StringList "ScreenList" under the page's key) whose other values lead
// to the neighbour pages, the arrows, the page's visited flag, the fader of
// the active control with its two description lines, and leaving to the
// screen that opened the pages. Once leaving, a page does nothing more.
class gaVehicleSetupPageAI : public enAI
{
public:
    struct Neighbour
    {
        std::int32_t choice; // chooser value
        std::int32_t screen; // page it opens
    };
    struct Control
    {
        std::int32_t id;         // "UI/Active" of the control
        const char* faderKey;    // Bool, true while the control is active
        std::int32_t description; // variant of text 7 of the first line; the second is the next
    };
    struct Page
    {
        std::int32_t screen;
        const char* chooserKey;
        std::vector<std::int32_t> titles; // variants of text 7
        std::int32_t initialChoice;
        std::vector<Neighbour> neighbours;
        const char* visitedKey;
        bool leftArrow, rightArrow;
        std::vector<Control> controls;
        const char* description1Key;
        const char* description2Key;
        bool activeOnlyWhenUnset; // "UI/Active" 1 only when it is -1
    };

    ~gaVehicleSetupPageAI() override;

    // The four faders the front and rear pages share.
    static std::vector<Control> suspensionControls();

    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // Texts, arrows and description lines.
    void refresh();
    // To the calling screen: 23, 53, 27 or 36 by split screen and quick-race mode.
    void leave();
    // Control of the page's table to its fader; any other does nothing.
    void setFaderHighlight(std::int32_t control, bool on);

    bool isLeaving() const { return m_leaving; }

protected:
    gaVehicleSetupPageAI(const char* className, const Page& page);

    // The page's own texts.
    virtual void writeTexts() = 0;
    // The page's own lists, before the first refresh.
    virtual void startLists() {}
    // The page's own start after the visited flag.
    virtual void startMore() {}
    // Select and back; the default is the suspension and general pages'.
    virtual void act(std::int32_t result);
    // Step 2 of an update: the chooser's neighbour; the default opens it.
    virtual void followChooser();
    // Step 3's highlight; the default lights the fader of each control.
    virtual void highlight();

    void leaveSaving();
    gaFrontendScreenController& controller() { return *m_controller; }
    const Page& page() const { return m_page; }
    void setLeaving() { m_leaving = true; }

private:
    const Page& m_page;
    std::unique_ptr<gaFrontendScreenController> m_controller;
    bool m_leaving = false;
};
