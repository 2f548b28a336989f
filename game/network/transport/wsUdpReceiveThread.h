#pragma once

#include "game/network/transport/wsSocketThread.h"

// Takes the datagrams of a bound UDP socket off it as soon as they arrive and
// hands each to the listener's onData with its sender. An empty datagram or
// a failed read (a datagram longer than 4095 bytes included: it is dropped
// whole) is passed over; a failed wait ends the loop.
class wsUdpReceiveThread : public wsSocketThread
{
public:
    using wsSocketThread::wsSocketThread;
    ~wsUdpReceiveThread() override { finish(); }

protected:
    void run() override;
};
