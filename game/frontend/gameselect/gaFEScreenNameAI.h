#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "framework/entities/enEntityRef.h"
#include "game/frontend/gameselect/gaNameEntryCursor.h"
#include "game/frontend/gameselect/gaNameEntryLetter.h"
#include "game/frontend/gameselect/gaNameEntrySlot.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class enController_Menu;
class gaFrontendScreenController;

// Screen 3, the name entry. The player turns a wheel of 39 characters (A to
// Z, 0 to 9, the blank, "<" delete and ">" end) with left and right and
// picks with select, or types on the keyboard (letters, digits, Space for a
// blank, Backspace or Delete). A held direction or a held select on "<"
// repeats after 8, 4, 2, 2 ... steps. Select ends the entry on ">", or on any
// character after typing; back ends it too. The name opens as stored under
// the key that "Frontend/Name" names (without characters the wheel lacks)
// and, when the screen is left, is stored there and in "Frontend/Name" and
// the player state saved; a code word instead switches cheats (and is
// saved too). The screen builds its own pictures; its controller (id 12) is
// only ticked and asked for the change to the game options.
class gaFEScreenNameAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenNameAI";
    static constexpr std::int32_t kScreen = 3;
    static constexpr std::int32_t kControllerScreen = 12;
    static constexpr std::int32_t kLetters = 39;
    static constexpr std::int32_t kBlank = 36;
    static constexpr std::int32_t kDelete = 37;
    static constexpr std::int32_t kEnd = 38;
    static constexpr std::size_t kMaxName = 16;
    static constexpr std::int32_t kFirstRepeat = 8; // steps

    gaFEScreenNameAI();
    ~gaFEScreenNameAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    void addWheelLetters();
    void addWheelLetter(char character);
    void setLetterAngles();
    void makeBox();
    void loadName();
    void readInput();
    void readKeyboard();
    void moveWheelTo(std::int32_t index);
    void addLetter(std::int32_t index);
    void deleteLetter();
    void layout();
    void layoutWheel();
    void layoutName();

    const std::string& getName() const { return m_name; }
    std::int32_t getSelected() const { return m_selected; }
    float getRotation() const { return m_rotation; }
    bool isFinished() const { return m_finished; }
    bool isKeyboardMode() const { return m_keyboardMode; }
    const std::vector<gaNameEntryLetter>& getLetters() const { return m_letters; }
    const std::array<gaNameEntrySlot, kMaxName>& getSlots() const { return m_slots; }
    enEntity* getBox() const { return m_box.get(); }

private:
    struct Repeat
    {
        std::int32_t timer = 0;
        float interval = kFirstRepeat;
    };

    // A held input acts now when its timer allows and arms the next repeat.
    static bool repeats(bool held, Repeat& repeat);
    void step(std::int32_t by);
    void applyName() const;
    void killEntities();
    float charWidth(const gaNameEntrySlot& slot) const;

    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::unique_ptr<enController_Menu> m_menu;
    bool m_prevSelect = false;
    std::vector<gaNameEntryLetter> m_letters;
    std::map<char, std::uint16_t> m_letterIndex;
    std::array<gaNameEntrySlot, kMaxName> m_slots;
    std::string m_name;
    std::int32_t m_selected = 0;
    float m_rotation = 0.0f; // letter units
    enName m_font;
    enName m_wheelFont;
    enEntityRef m_box;
    gaNameEntryCursor m_cursor;
    bool m_keyboardMode = false;
    bool m_finished = false;
    bool m_firstStep = true;
    bool m_loaded = false;   // the stored name was read: only then is one stored
    std::string m_nameKey;   // the key "Frontend/Name" named at entry
    bool m_keyboardDelete = false;
    Repeat m_left;
    Repeat m_right;
    Repeat m_delete;
};
