#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 31: puts the texts of the coming stage's country into the broker,
// where the loading screen's scene shows them, and passes on to the loading
// screen at its first update.
class gaFEScreenCountryDetailsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenCountryDetailsAI";
    static constexpr std::int32_t kScreen = 31;

    gaFEScreenCountryDetailsAI();
    ~gaFEScreenCountryDetailsAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
};
