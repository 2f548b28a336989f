#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <array>
#include <cstdint>

// Turns the accept event on its element into scene loads and entity
// removals, so simple menus need no code: up to four scenes loaded in turn
// (only the first with a world reset), groups removed, the focus handed on.
class enUILoadScene : public enAI
{
public:
    static constexpr const char* kClassName = "enUILoadScene";
    static constexpr int kSceneCount = 4;
    // How a scene is loaded; the scene manager unless a test puts another.
    using Loader = void (*)(enName scene, bool reset, bool hatch);

    enUILoadScene();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    // Null puts the scene manager back.
    static void setLoader(Loader loader);

private:
    std::int32_t m_elementId = 0; // 0 switches the behaviour off
    std::int32_t m_nextElement = 0;
    std::array<enName, kSceneCount> m_scenes{};
    std::int32_t m_keepGroup = 0;
    std::int32_t m_killGroup = 0;
};
