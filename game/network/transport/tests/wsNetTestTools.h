// Test helpers for the transport: loopback addresses that belong to this test
// process alone (from its process id, so parallel test runs never share an
// address), ports the system gives (another program may hold any fixed one on
// every address), and a listener that records every callback and lets a test
// wait a few seconds, at most, for what real sockets bring.
#pragma once

#include "core/services/enNetListener.h"
#include "core/tests/enTestPatience.h"
#include "platform/winsock/Socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace netTest
{

// How long a test waits for what real sockets and threads bring: 5 seconds
// times KORLAN_TIMEOUT_SCALE (a loaded machine's runs set it higher).
inline std::chrono::seconds patience()
{
    constexpr int kSeconds = 5;
    return enTestPatience(kSeconds);
}

// 127.a.b.c, a and b from the process id's high bits, c from its low six
// bits and `which` (0 or 1); never 127.0.0.1 nor 127.0.1.1.
inline std::uint32_t ownLoopback(int which)
{
    const auto pid = static_cast<std::uint32_t>(::getpid());
    const std::uint32_t a = pid >> 14 & 0xFF;
    const std::uint32_t b = pid >> 6 & 0xFF;
    const std::uint32_t c = 2 + 2 * (pid & 0x3F) + static_cast<std::uint32_t>(which & 1);
    return 0x7F000000u | a << 16 | b << 8 | c;
}

// The port of a socket opened on port 0: the system chose one that nothing
// held; 0 for no socket.
inline std::uint16_t portOf(int socket)
{
    return socket < 0 ? 0 : winsock::boundPort(socket);
}

// A stream port of the address that is held and never listened on, as long
// as this lives: a connection to it is refused.
class UnheardPort
{
public:
    explicit UnheardPort(std::uint32_t address) : m_socket(winsock::openStreamSocket())
    {
        if (m_socket != winsock::noSocket && winsock::bindSocket(m_socket, address, 0))
            port = winsock::boundPort(m_socket);
    }
    ~UnheardPort() { winsock::closeSocket(m_socket); }
    UnheardPort(const UnheardPort&) = delete;
    UnheardPort& operator=(const UnheardPort&) = delete;

    std::uint16_t port = 0; // 0 when none could be had

private:
    int m_socket;
};

inline std::string dotted(std::uint32_t address)
{
    return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 0xFF) + "." +
           std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

class RecordingListener : public enNetListener
{
public:
    struct Data
    {
        std::string bytes;
        std::uint32_t from;
    };

    void onData(const char* buffer, int length, std::uint32_t sender) override
    {
        inside = true;
        if (dataHook)
            dataHook(std::string(buffer, static_cast<std::size_t>(length)));
        record([&] { data.push_back({std::string(buffer, static_cast<std::size_t>(length)), sender}); });
        inside = false;
    }
    bool onAccept(std::uint32_t address, int socket) override
    {
        record([&] { accepted.push_back({address, socket}); });
        return acceptClients;
    }
    void onClosed(int socket) override
    {
        record([&] { closed.push_back(socket); });
    }
    void onConnected(int socket) override
    {
        record([&] { connected.push_back(socket); });
    }
    void onResolved(std::uint32_t address) override
    {
        record([&] { resolved.push_back(address); });
    }
    void onFailure() override
    {
        record([&] { ++failures; });
    }

    // True once the condition holds, read under the listener's lock; false
    // after patience().
    bool waitFor(const std::function<bool(const RecordingListener&)>& condition)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, patience(), [&] { return condition(*this); });
    }

    // A copy taken under the lock.
    std::vector<Data> dataSoFar()
    {
        std::lock_guard lock(m_lock);
        return data;
    }

    std::vector<Data> data;
    std::vector<std::pair<std::uint32_t, int>> accepted;
    std::vector<int> closed;
    std::vector<int> connected;
    std::vector<std::uint32_t> resolved;
    int failures = 0;

    bool acceptClients = true;
    // Runs on the worker's thread, outside the lock, before onData records.
    std::function<void(const std::string&)> dataHook;
    std::atomic<bool> inside{false};

private:
    template <class Change>
    void record(Change change)
    {
        {
            std::lock_guard lock(m_lock);
            change();
        }
        m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
};

} // namespace netTest
