#pragma once

#include "core/text/enString.h"
#include "framework/entities/enAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"

#include <memory>

// The language page: six languages, the active one named in its own
// language; select switches the texts and returns to the title.
class gaFEScreenLanguageAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenLanguageAI";
    static constexpr std::int32_t kScreen = 16;
    static constexpr std::int32_t kLanguageCount = 6;

    gaFEScreenLanguageAI();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    void setLanguageFlag(std::int32_t control, bool active);

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
    enString m_textKey;
};
