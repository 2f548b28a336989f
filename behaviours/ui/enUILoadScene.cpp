/*
 * Waits until its element has the focus and the accept code is pending, then runs the configured
 * menu action once. It takes the event, removes entity groups, loads the scenes in slot order and
 * finally hands the focus on. The loader is a single function pointer shared by all instances.
 */
#include "behaviours/ui/enUILoadScene.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/text/enLog.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enSceneManager.h"

#include <string>

namespace
{
constexpr const char* kUILoadSceneElementKey = "UiNo";
constexpr const char* kNextKey = "UiNext";
constexpr const char* kKeepGroupKey = "KillAllExcept";
constexpr const char* kKillGroupKey = "KillGroup";
// The code that enUIController publishes for select.
constexpr std::int32_t kAccept = 4;

void loadWithSceneManager(enName scene, bool reset, bool hatch)
{
    enSceneManager::instance().loadScene(scene, reset, hatch);
}

enUILoadScene::Loader g_loader = &loadWithSceneManager;

std::string sceneKey(int index)
{
    return "Scene" + std::to_string(index);
}
}

enUILoadScene::enUILoadScene() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUILoadScene::create() const
{
    return std::make_unique<enUILoadScene>();
}

void enUILoadScene::setLoader(Loader loader)
{
    g_loader = loader ? loader : &loadWithSceneManager;
}

std::unique_ptr<enXmlElement> enUILoadScene::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kUILoadSceneElementKey, m_elementId);
    node.setInt(kNextKey, m_nextElement);
    for (int i = 0; i < kSceneCount; ++i)
        node.setString(sceneKey(i).c_str(), m_scenes[static_cast<std::size_t>(i)]);
    node.setInt(kKeepGroupKey, m_keepGroup);
    node.setInt(kKillGroupKey, m_killGroup);
    return element;
}

void enUILoadScene::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kUILoadSceneElementKey, m_elementId);
    node.getInt(kNextKey, m_nextElement);
    for (int i = 0; i < kSceneCount; ++i)
        node.getString(sceneKey(i).c_str(), m_scenes[static_cast<std::size_t>(i)]);
    node.getInt(kKeepGroupKey, m_keepGroup);
    node.getInt(kKillGroupKey, m_killGroup);
}

void enUILoadScene::update(enEntity&)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    if (m_elementId == 0 || ui.getActive() != m_elementId || ui.getControl() != kAccept)
        return;
    // Taken before any work is done, so the same press cannot start the action again.
    ui.setControl(0);
    enEntityManager& entities = enEntityManager::instance();
    // Groups go before the loads, so the removal cannot hit entities that the new scenes bring. A
    // group of 0 means none.
    if (m_keepGroup != 0)
        entities.killAllBut(m_keepGroup);
    if (m_killGroup != 0)
        entities.killGroup(m_killGroup);
    for (std::size_t i = 0; i < m_scenes.size(); ++i)
    {
        if (m_scenes[i] == enName())
            continue;
        logPrintf("enUILoadScene: Loading [%s]\n", m_scenes[i].getText());
        // The reset belongs to slot 0, not to the first filled slot: with only slots 1 and 2 set,
        // both scenes load without one.
        g_loader(m_scenes[i], i == 0, true);
    }
    if (m_nextElement != 0)
        ui.setActive(m_nextElement);
}
