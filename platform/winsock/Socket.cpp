/*
 * Wraps the system's IPv4 socket calls in functions that take and give addresses and ports in host
 * order and report failure through their result. A socket is a plain descriptor that the caller
 * owns and gives to closeSocket in the end. Calls that send, receive or accept start again when a
 * signal interrupts them. Connecting instead goes on waiting in poll, where a WakeUp can end the
 * wait.
 */
#include "platform/winsock/Socket.h"

#include "platform/winsock/WakeUp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace winsock {

namespace {

sockaddr_in socketAddress(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(address);
    where.sin_port = htons(port);
    return where;
}

int openSocket(int type)
{
    // The flag is set in the same step as the opening, so a program started by another thread in
    // between cannot inherit the descriptor.
    const int socket = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    return socket >= 0 ? socket : noSocket;
}

bool setFlag(int socket, int option)
{
    const int on = 1;
    return ::setsockopt(socket, SOL_SOCKET, option, &on, sizeof on) == 0;
}

bool setBlocking(int socket, bool blocking)
{
    // F_SETFL replaces the status flags as a whole, so the present ones are read first and only
    // O_NONBLOCK changes.
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0)
        return false;
    return ::fcntl(socket, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

// A refused or failed connection, or none yet: the socket's pending error.
bool connectionMade(int socket)
{
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

ConnectResult awaitConnection(int socket, const WakeUp& wakeUp)
{
    pollfd entries[2] = {{socket, POLLOUT, 0}, {wakeUp.descriptor(), POLLIN, 0}};
    // Without a valid wake-up only the socket is watched, and the wait, which has no time limit,
    // ends only when the connection is settled or poll fails.
    const nfds_t used = wakeUp.valid() ? 2 : 1;
    int ready;
    do {
        ready = ::poll(entries, used, -1);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return ConnectResult::Failed;
    // Looked at before the socket, so a wake-up wins even if the connection was made at the same
    // moment.
    if (used == 2 && (entries[1].revents & POLLIN) != 0)
        return ConnectResult::Interrupted;
    // A failed connect makes the socket writable too, so readiness alone proves nothing and the
    // pending error decides.
    return connectionMade(socket) ? ConnectResult::Connected : ConnectResult::Failed;
}

}  // namespace

int openDatagramSocket()
{
    return openSocket(SOCK_DGRAM);
}

int openStreamSocket()
{
    return openSocket(SOCK_STREAM);
}

void closeSocket(int socket)
{
    if (socket >= 0)
        ::close(socket);  // never repeated: the number may be reused at once
}

bool bindSocket(int socket, std::uint32_t address, std::uint16_t port)
{
    const sockaddr_in where = socketAddress(address, port);
    return ::bind(socket, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
}

std::uint16_t boundPort(int socket)
{
    sockaddr_in where{};
    socklen_t length = sizeof where;
    // A result of 0 means failure or a socket not bound yet. After binding to port 0 this tells
    // which port the system chose.
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&where), &length) != 0 || where.sin_family != AF_INET)
        return 0;
    return ntohs(where.sin_port);
}

bool allowBroadcast(int socket)
{
    return setFlag(socket, SO_BROADCAST);
}

bool allowAddressReuse(int socket)
{
    return setFlag(socket, SO_REUSEADDR);
}

bool listenOn(int socket, int backlog)
{
    return ::listen(socket, backlog) == 0;
}

int acceptClient(int socket, std::uint32_t& address)
{
    sockaddr_in from{};
    socklen_t size = sizeof from;
    int client;
    do {
        // An accepted socket does not take over the listener's close-on-exec flag, so it is asked
        // for again here.
        client = ::accept4(socket, reinterpret_cast<sockaddr*>(&from), &size, SOCK_CLOEXEC);
    } while (client < 0 && errno == EINTR);
    if (client < 0)
        return noSocket;
    address = ntohl(from.sin_addr.s_addr);
    return client;
}

ConnectResult connectSocket(int socket, std::uint32_t address, std::uint16_t port, const WakeUp& wakeUp)
{
    // Without blocking, so that a wake-up can end a connect that would take minutes.
    if (!setBlocking(socket, false))
        return ConnectResult::Failed;
    const sockaddr_in where = socketAddress(address, port);
    ConnectResult result = ConnectResult::Connected;
    // An interrupted connect goes on in the background just like one in progress. Calling connect
    // again would only report that, so both cases wait for the outcome.
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0)
        result = errno == EINPROGRESS || errno == EINTR ? awaitConnection(socket, wakeUp) : ConnectResult::Failed;
    // Blocking mode is put back after failure and interruption too. A connection that cannot
    // return to it counts as failed, since later sends and receives would no longer wait.
    if (!setBlocking(socket, true) && result == ConnectResult::Connected)
        return ConnectResult::Failed;
    // After an interruption the attempt may still be under way, and the socket stays open until
    // the caller closes it.
    return result;
}

int sendDatagram(int socket, const void* data, int length, std::uint32_t address, std::uint16_t port)
{
    // A null pointer is accepted with length 0, which sends an empty datagram.
    if (length < 0 || (data == nullptr && length > 0))
        return -1;
    const sockaddr_in where = socketAddress(address, port);
    ssize_t sent;
    do {
        sent = ::sendto(socket, data, static_cast<std::size_t>(length), MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&where), sizeof where);
    } while (sent < 0 && errno == EINTR);
    return sent < 0 ? -1 : static_cast<int>(sent);
}

int sendOnStream(int socket, const void* data, int length)
{
    if (length < 0 || (data == nullptr && length > 0))
        return -1;
    ssize_t sent;
    do {
        // MSG_NOSIGNAL makes a connection closed by the peer an ordinary error instead of a
        // SIGPIPE, which by default ends the process.
        sent = ::send(socket, data, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // The count can be smaller than length, and the caller must then send the rest. It fits an int
    // because it never exceeds length.
    return sent < 0 ? -1 : static_cast<int>(sent);
}

int receiveDatagram(int socket, void* buffer, int capacity, std::uint32_t& sender)
{
    if (capacity < 0 || buffer == nullptr)
        return -1;
    sockaddr_in from{};
    socklen_t size = sizeof from;
    ssize_t length;
    // MSG_TRUNC reports a datagram's whole length, so a longer one is seen and dropped.
    do {
        length = ::recvfrom(socket, buffer, static_cast<std::size_t>(capacity), MSG_TRUNC,
                            reinterpret_cast<sockaddr*>(&from), &size);
    } while (length < 0 && errno == EINTR);
    // With a capacity of 1024, a datagram of 1500 bytes gives a length of 1500 and so -1, the same
    // as an error; sender is left unchanged.
    if (length < 0 || length > capacity)
        return -1;
    sender = ntohl(from.sin_addr.s_addr);
    return static_cast<int>(length);
}

int receiveFromStream(int socket, void* buffer, int capacity)
{
    if (capacity < 0 || buffer == nullptr)
        return -1;
    ssize_t length;
    do {
        length = ::recv(socket, buffer, static_cast<std::size_t>(capacity), 0);
    } while (length < 0 && errno == EINTR);
    // For a capacity above 0, a result of 0 means that the peer has ended its side of the stream.
    return length < 0 ? -1 : static_cast<int>(length);
}

bool parseDottedAddress(const char* text, std::uint32_t& address)
{
    if (text == nullptr)
        return false;
    in_addr parsed{};
    // inet_pton takes exactly four decimal parts, unlike the older forms of inet_aton.
    if (::inet_pton(AF_INET, text, &parsed) != 1)
        return false;
    address = ntohl(parsed.s_addr);
    return true;
}

}  // namespace winsock
