#pragma once

#include "framework/entities/enAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class enJoystick;

// Screen 38: the twelve driving actions of one controller (a keyboard layout
// or a joystick) with their bindings under "Controller/Car/". Selecting an
// action captures the next key, joystick button or axis movement and binds
// it, unbinding whatever other action used it; Escape clears it. Closing
// stores the joystick kind and writes the options file when anything
// changed. Main thread only.
class gaFEScreenPCControllerSetupAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenPCControllerSetupAI";
    static constexpr std::int32_t kScreenId = 38;
    static constexpr int kActionCount = 12;
    static constexpr int kKeyCount = 123;
    static constexpr std::int32_t kKeyboard1 = -2;
    static constexpr std::int32_t kKeyboard2 = -1;
    static constexpr std::int32_t kNegativeAxis = 100;
    static constexpr std::int32_t kTypeButton = 0;
    static constexpr std::int32_t kTypeAxis = 1;
    static constexpr std::int32_t kTypeKey = 3;
    // The typed character "none", stored as -1.
    static constexpr int kNoChar = 255;

    static const std::array<const char*, kActionCount> kActions;
    // The variants of the set-up texts (87) that name the actions, in kActions' order.
    static constexpr std::array<std::int32_t, kActionCount> kLabelVariants{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
    // What the screen says when a binding took another action's key, button or axis.
    static constexpr const char* kNoticeKey = "Frontend/ControllerSetup/Notice";
    static const std::array<std::uint8_t, kKeyCount> kKeyTable;

    struct JoystickBinding
    {
        std::int32_t type = kTypeButton;
        std::int32_t button = -1;
        std::int32_t axis = -1;
        std::int32_t ch = -1;
    };
    struct KeyBinding
    {
        std::int32_t code = -1;
        std::int32_t ch = -1;
    };

    gaFEScreenPCControllerSetupAI();
    ~gaFEScreenPCControllerSetupAI() override;

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    // The binding operations, on the controller being edited.
    std::string bindingPrefix(const std::string& action) const;
    // The default key of the action on a keyboard layout, -1 elsewhere.
    std::int32_t defaultCode(const std::string& action) const;
    KeyBinding readKeyBinding(const std::string& action);
    JoystickBinding readJoystickBinding(const std::string& action);
    void setKeyBinding(const std::string& action, std::int32_t code, int ch, bool clearDuplicates);
    void setJoystickButton(const std::string& action, std::int32_t button, bool clearDuplicates);
    void setJoystickAxis(const std::string& action, std::int32_t axisCode);
    // The action lost its binding to another: the screen names it, so no
    // binding goes without the player seeing it.
    void noteUnbound(const std::string& action) const;
    // Each binding says afresh what it took: nothing, until it takes something.
    static void clearNotice();
    std::string keyName(std::int32_t code) const;
    std::string bindingText(std::int32_t type, std::int32_t button, std::int32_t axis, std::int32_t ch) const;
    void refreshTexts();
    std::int32_t loadJoystickType();
    void storeJoystickType();

    // The name a key shows: the reported name when the font can draw all of
    // it, else the key table's (letters by their capital); "" when neither.
    static std::string nameForKey(std::int32_t code, const std::string& reported);
    static bool isBindableChar(int ch);

    // For tests and the binding operations alone, without a start.
    void setControllerValue(std::int32_t value) { m_controllerValue = value; }
    std::int32_t getControllerValue() const { return m_controllerValue; }
    bool isChanged() const { return m_changed; }
    bool isCapturing() const { return m_capturing; }

private:
    bool isKeyboard() const { return m_controllerValue < 0; }
    enJoystick* joystick() const;

    void layout();
    void showSubtitle();
    void handleMenu();
    void loadDefaults();
    void beginCapture(const std::string& action);
    void captureStep();
    void scanJoystick();
    void scanButtons(enJoystick& joystick);
    void scanAxes(enJoystick& joystick);
    void scanKeyboard();
    void applyCapture();
    void endCapture();

    std::unique_ptr<gaFrontendScreenController> m_controller;
    bool m_firstUpdate = true;
    std::int32_t m_controllerValue = kKeyboard1;
    std::array<bool, kKeyCount> m_keyLatches{};
    std::vector<std::uint8_t> m_buttonLatches;
    std::vector<float> m_axisRest;
    std::string m_captureAction;
    bool m_capturing = false;
    std::int32_t m_savedActive = 0;
    std::int32_t m_restoreActive = -1;
    std::int32_t m_capturedKey = -1;
    std::int32_t m_capturedButton = -1;
    std::int32_t m_capturedAxis = -1;
    std::int32_t m_countdown = -1;
    bool m_changed = false;
    bool m_started = false;
};
