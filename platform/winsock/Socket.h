// IPv4 sockets in the game's terms: sockets are descriptor numbers (-1 is
// none), addresses are unsigned 32-bit values in host byte order, ports 16-bit
// in host order; the conversion to network order happens only here. Every
// socket is closed on exec and never raises SIGPIPE. Calls interrupted by a
// signal are repeated. Safe from any thread; each socket has one user at a time.
#pragma once

#include <cstdint>

namespace winsock {

class WakeUp;

constexpr int noSocket = -1;
constexpr std::uint32_t anyAddress = 0;
constexpr std::uint32_t broadcastAddress = 0xFFFFFFFFu;

int openDatagramSocket();
int openStreamSocket();
void closeSocket(int socket);

// Address 0 binds to every interface, port 0 to a free port. No address
// reuse: a port that another socket holds is refused.
bool bindSocket(int socket, std::uint32_t address, std::uint16_t port);
// The port a bound socket holds (the one the system chose for port 0), or 0.
std::uint16_t boundPort(int socket);
bool allowBroadcast(int socket);
// Lets a listening socket take its port again while old connections of the
// port linger after their close.
bool allowAddressReuse(int socket);
bool listenOn(int socket, int backlog);
// The accepted socket and the client's address, or noSocket.
int acceptClient(int socket, std::uint32_t& address);

enum class ConnectResult { Connected, Failed, Interrupted };
// Connects a stream socket, waiting until the connection is made or refused,
// or until the wake-up is signalled (then the socket is left unconnected).
ConnectResult connectSocket(int socket, std::uint32_t address, std::uint16_t port, const WakeUp& wakeUp);

// Bytes sent in one datagram, or -1.
int sendDatagram(int socket, const void* data, int length, std::uint32_t address, std::uint16_t port);
// Bytes sent on a connected stream in one call (a partial send is not
// repeated), or -1.
int sendOnStream(int socket, const void* data, int length);
// One datagram and its sender: its length, 0 for an empty one, or -1 on an
// error or when the datagram was longer than capacity (it is dropped whole,
// never cut).
int receiveDatagram(int socket, void* buffer, int capacity, std::uint32_t& sender);
// Up to capacity bytes of a stream: 0 when the peer closed, -1 on an error.
int receiveFromStream(int socket, void* buffer, int capacity);

// "a.b.c.d" with four decimal numbers of 0 to 255; false for anything else.
bool parseDottedAddress(const char* text, std::uint32_t& address);

}  // namespace winsock
