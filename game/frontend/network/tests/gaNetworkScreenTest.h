#pragma once

#include "core/broker/enParamNode.h"
#include "core/services/enNetTransport.h"
#include "core/services/enNetTransportService.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/setup/tests/gaFrontendSetupScreenTest.h"
#include "game/network/play/gaNetworkManager.h"
#include "game/network/play/gaNetworkPeer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A transport whose port opens, with a host name, that counts the probes
// broadcast and the host lookups asked for (none of which starts).
class gaNetworkScreenTransport : public enNetTransport
{
public:
    static constexpr std::uint32_t kOwnAddress = 0x0A000009;

    int openDatagramPort(std::uint16_t, enNetListener*) override { return 3; }
    std::uint32_t localAddress() override { return kOwnAddress; }
    const char* localHostName() override { return hostName; }
    int broadcastDatagram(const char*, int length, std::uint16_t) override
    {
        ++broadcasts;
        return length;
    }
    bool resolveHost(const char*, enNetListener*) override
    {
        ++lookups;
        return false;
    }

    const char* hostName = "korlan-pc";
    int broadcasts = 0;
    int lookups = 0;
};

// Tests of the network screens: the set-up screens' fixture with a
// transport installed and the network manager's peers scripted.
class gaNetworkScreenTest : public gaFrontendSetupScreenTest
{
protected:
    static constexpr std::int32_t kOwnAddress = static_cast<std::int32_t>(gaNetworkScreenTransport::kOwnAddress);

    void SetUp() override
    {
        gaFrontendSetupScreenTest::SetUp();
        enNetTransportService::instance().installTransport(&transport);
        manager().restartForTests(); // one made earlier without a transport stays off otherwise
        manager().clearPeers();
        broker.setInt(enName("Network/IpAddress"), kOwnAddress);
    }
    void TearDown() override
    {
        manager().setActive(false);
        enNetTransportService::instance().installTransport(nullptr);
        gaFrontendSetupScreenTest::TearDown();
    }

    static gaNetworkManager& manager() { return gaNetworkManager::instance(); }

    // A peer record as its session packets would leave it.
    static gaNetworkPeer& addPeer(std::int32_t address, const std::string& name, std::int32_t token,
                                  std::int32_t syncState, std::int32_t car = -1)
    {
        gaNetworkPeer* peer = manager().addPeerForTests(static_cast<std::uint32_t>(address));
        EXPECT_NE(peer, nullptr);
        peer->name = name;
        peer->gameToken = token;
        peer->syncState = syncState;
        peer->chosenCar = car;
        return *peer;
    }
    // What the manager does to a peer that went silent.
    static void dropPeer(gaNetworkPeer& peer)
    {
        peer.address = gaNetworkPeer::kDroppedAddress;
        peer.gameToken = gaNetworkPeer::kDroppedAddress;
    }

    // A scene entity with a 2D part and an enabled standard button of the id in slot 2.
    static gaFrontendStandardButtonAI* makeButton(const char* name, std::int32_t id)
    {
        enEntity* entity = makeScreenEntity(name);
        entity->set2d(std::make_unique<en2d>());
        auto button = std::make_unique<gaFrontendStandardButtonAI>();
        enXmlElement element{enName(gaFrontendStandardButtonAI::kClassName)};
        enParamNode node(&element);
        node.setInt("Button ID", id);
        node.setBool("Enabled", true);
        button->readParams(entity, element);
        gaFrontendStandardButtonAI* raw = button.get();
        entity->setAI(2, std::move(button));
        return raw;
    }

    std::vector<std::string> listOf(const char* key)
    {
        std::vector<std::string> lines;
        if (const enStringList* list = broker.getStringList(enName(key)))
            for (const enString& line : *list)
                lines.emplace_back(line.getText() != nullptr ? line.getText() : "");
        return lines;
    }
    // The codes of an entity's 2D part as text.
    static std::string textOf(const enEntity* entity)
    {
        std::string text;
        for (const en2dRun& run : entity->get2d()->getRuns())
            for (const std::uint16_t code : run.codes)
                text.push_back(static_cast<char>(code));
        return text;
    }
    static bool visible(const enEntity* entity) { return (entity->get2d()->flags & en2d::kVisible) != 0; }

    gaNetworkScreenTransport transport;
};
