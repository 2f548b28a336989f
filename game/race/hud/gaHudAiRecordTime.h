#pragma once

#include "core/xml/enXmlElement.h"
#include "game/race/hud/gaHudWidget.h"

// The record time of the race ("Race/BestTime"), shown once at start. It
// belongs to no HUD and has no parameters.
class gaHudAiRecordTime : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiRecordTime";

    gaHudAiRecordTime() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiRecordTime>(); }
    std::unique_ptr<enXmlElement> writeParams() const override { return nullptr; }
    void readParams(enEntity*, const enXmlElement&) override {}
    void start(enEntity& entity) override;
};
