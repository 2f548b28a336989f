#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

// Picks which height map the BSP verifier on the same entity shows: the
// number keys 0 to 3, pressed this update; -1 when none was.
class gaBSPVerifierOutputSwitcher : public enAI
{
public:
    static constexpr const char* kClassName = "gaBSPVerifierOutputSwitcher";
    static constexpr int kMapCount = 4;

    gaBSPVerifierOutputSwitcher();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;

    std::int32_t getSelection() const { return m_selection; }

private:
    std::int32_t m_selection = -1;
};
