#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "render/device/wsDxModeFilter.h"
#include "render/device/wsDxResolution.h"

#include <memory>
#include <string>

class wsDxDisplaySettings;

// The graphics card set-up: adapter, hardware transform and lighting,
// resolution, colour depth and full screen, each a row with a drop-down
// chooser. A confirmed choice goes to the display settings, which may move
// other rows to match (those rows flash); "APPLY" rebuilds the device with
// them. The options are saved whenever the page closes.
class gaFEScreenPCGraphicsCardSetupAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenPCGraphicsCardSetupAI";
    static constexpr std::int32_t kScreen = 46;
    static constexpr int kRowCount = 5;

    gaFEScreenPCGraphicsCardSetupAI();
    ~gaFEScreenPCGraphicsCardSetupAI() override;

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    void layout();
    void refreshAll(bool force);
    void refreshAdapter(bool force);
    void refreshDepth(bool force);
    void refreshFullscreen(bool force);
    void refreshResolution(bool force);
    void refreshHardwarePreference(bool force);
    // The row of button id 2 to 6.
    void applyChoice(int row);

    // Small letters to capitals; characters outside the name set dropped.
    static std::string filterAdapterName(const char* text);

private:
    bool anyPopupOpen() const;

    std::unique_ptr<gaFrontendScreenController> m_controller;
    wsDxDisplaySettings* m_settings = nullptr;
    bool m_firstUpdate = true;
    enName m_shownAdapter;
    wsDxResolution m_shownResolution;
    wsDxModeFilter m_shownFormat;
    bool m_shownFullscreen = false;
    bool m_shownHardware = false;
};
