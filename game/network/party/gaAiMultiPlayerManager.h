#pragma once
// Runs a party mode on top of a race: declares the MultiPlayer/... values
// with their defaults and, once the scene's physics manager exists, gives
// every car a rock rotator on an entity "Rotator<i>" (the rocks mode; the
// only mode there is, whatever MultiPlayer/type says). With
// MultiPlayer/active false its entity goes at start. No parameters.

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaAiMultiPlayerManager : public enAI
{
public:
    static constexpr const char* kClassName = "gaAiMultiPlayerManager";
    static constexpr std::int32_t kNoMode = 0;
    static constexpr std::int32_t kRocksMode = 2;

    // Declares each MultiPlayer/... value that is not yet defined.
    gaAiMultiPlayerManager();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaAiMultiPlayerManager>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    std::int32_t mode() const { return m_mode; }

private:
    bool m_setupPending = false;
    std::int32_t m_mode = kNoMode;
};
