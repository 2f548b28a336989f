#pragma once

#include "game/network/transport/wsSocketThread.h"

#include <cstdint>
#include <mutex>
#include <vector>

// Accepts clients on a listening TCP socket and reads them: onAccept for each
// new client (false closes it at once), onData for every read with the
// client's address, onClosed when a client closes or a read fails (the
// worker then closes that client). At most 63 clients are watched beside the
// listening socket. When the loop ends, every client and the listening
// socket are closed.
class wsTcpAcceptThread : public wsSocketThread
{
public:
    using wsSocketThread::wsSocketThread;
    ~wsTcpAcceptThread() override { finish(); }

    // Closes one of this worker's clients without a callback; false when it is
    // none of them. From another thread it waits until the worker is between
    // callbacks, so no callback for the client follows.
    bool closeClient(int socket);

protected:
    void run() override;

private:
    struct Client
    {
        int socket;             // -1 once closed; the entry stays, so positions never move
        std::uint32_t address;
    };

    void acceptOne();
    // Reads one readable client: its data, or the end of its connection.
    void readClient(std::size_t index, int socket);
    void closeAll();

    // Held by the worker while it reads and calls back, and by closeClient;
    // recursive, since a callback may close a client itself.
    std::recursive_mutex m_clientsLock;
    std::vector<Client> m_clients;
};
