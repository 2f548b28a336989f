// An in-process stand-in for the local network: a hub that carries datagrams
// between endpoint transports, one per machine, each with its own address.
// A datagram reaches the listener bound on its target address; a broadcast
// reaches every bound listener, the sender's own included, as a real
// broadcast does. Delivery is synchronous, on the sending thread, so a test
// plays several network managers in one process step by step: it makes the
// machine's endpoint the installed transport before it calls that machine's
// manager (each manager asks the installed transport).
#pragma once

#include "core/services/enNetListener.h"
#include "core/services/enNetTransport.h"

#include <cstdint>
#include <map>
#include <vector>

class gaLoopbackHub
{
public:
    void bind(std::uint32_t address, enNetListener* listener) { m_bound[address] = listener; }
    void unbind(std::uint32_t address) { m_bound.erase(address); }

    int deliver(const char* data, int length, std::uint32_t from, std::uint32_t to)
    {
        const auto found = m_bound.find(to);
        if (found != m_bound.end())
            found->second->onData(data, length, from);
        ++datagrams;
        return length;
    }
    int broadcast(const char* data, int length, std::uint32_t from)
    {
        // A copy: a listener's handling may bind or unbind.
        std::vector<enNetListener*> listeners;
        for (const auto& [address, listener] : m_bound)
            listeners.push_back(listener);
        for (enNetListener* listener : listeners)
            listener->onData(data, length, from);
        ++broadcasts;
        return length;
    }

    int datagrams = 0;
    int broadcasts = 0;

private:
    std::map<std::uint32_t, enNetListener*> m_bound; // port 22222 of each address
};

class gaLoopbackEndpoint : public enNetTransport
{
public:
    gaLoopbackEndpoint(gaLoopbackHub& hub, std::uint32_t address) : m_hub(hub), m_address(address) {}
    ~gaLoopbackEndpoint() override { m_hub.unbind(m_address); }

    int sendDatagram(const char* data, int length, std::uint32_t to, std::uint16_t) override
    {
        return m_hub.deliver(data, length, m_address, to);
    }
    int broadcastDatagram(const char* data, int length, std::uint16_t) override
    {
        return m_hub.broadcast(data, length, m_address);
    }
    int openDatagramPort(std::uint16_t, enNetListener* listener) override
    {
        m_hub.bind(m_address, listener);
        return kSocket;
    }
    void closeSocket(int) override { m_hub.unbind(m_address); }
    std::uint32_t localAddress() override { return m_address; }

private:
    static constexpr int kSocket = 0; // a POSIX socket can be 0

    gaLoopbackHub& m_hub;
    std::uint32_t m_address;
};
