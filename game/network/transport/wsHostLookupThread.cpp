/*
 * Turns one host name into one call on the listener, made from this thread. The name is tried as a
 * dotted address, then against the reserved domain, and goes to the name service when neither
 * fits, so the first two answers come without a lookup.
 */
#include "game/network/transport/wsHostLookupThread.h"

#include "core/services/enNetListener.h"
#include "platform/winsock/NameService.h"
#include "platform/winsock/Socket.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace
{

// RFC 6761: no name under it exists, so no name server is asked.
constexpr std::string_view kInvalidDomain = "invalid";

bool sameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

wsHostLookupThread::wsHostLookupThread(const char* name, enNetListener* listener) : m_listener(listener)
{
    // The optional keeps a null name, which run() reports as a failure, apart from an empty one.
    if (name != nullptr)
        m_name = name;
}

bool wsHostLookupThread::isReservedInvalid(const std::string& name)
{
    std::string_view text = name;
    if (!text.empty() && text.back() == '.')
        text.remove_suffix(1); // the root's dot
    if (text.size() < kInvalidDomain.size())
        return false;
    const std::string_view last = text.substr(text.size() - kInvalidDomain.size());
    // "lobby.invalid" has 13 characters, so the dot is looked for at 13 - 7 - 1 = 5; "notinvalid"
    // has a 't' at 2 and fails. The size test comes first because a bare "invalid" has no
    // character before it.
    const bool wholeLabel = text.size() == kInvalidDomain.size() || text[text.size() - kInvalidDomain.size() - 1] == '.';
    return wholeLabel && sameLetters(last, kInvalidDomain);
}

void wsHostLookupThread::run()
{
    if (!m_name)
    {
        m_listener->onFailure();
        return;
    }
    std::uint32_t address = 0;
    if (winsock::parseDottedAddress(m_name->c_str(), address))
        m_listener->onResolved(address);
    else if (isReservedInvalid(*m_name))
        m_listener->onResolved(0);
    else
        m_listener->onResolved(winsock::nameService().resolve(m_name->c_str()));
}
