/*
 * Starts from the built-in defaults and overwrites them value by value with what the registry key
 * holds. Each value is read as text into a fixed buffer and sorted into missing, usable or too
 * long; the field's own reader then parses it or logs that it was refused. A refused value does
 * not stop the ones after it from being read.
 */
#include "game/network/transport/wsNetworkSettings.h"

#include "core/text/enLog.h"
#include "platform/win32/Registry.h"
#include "platform/winsock/Socket.h"

#include <cstring>
#include <span>
#include <string>

namespace
{

// Room for a host name with its end; longer texts are wrong anyway.
constexpr std::size_t kTextCapacity = gaLobbySettings::kMaxHostLength + 2;

enum class Read
{
    Missing,
    Text,
    TooLong,
};

Read readText(const win32::RegistryKey& key, const char* name, char (&text)[kTextCapacity])
{
    // An empty text counts as missing, so clearing a value brings the default back without a log
    // line. A status other than Ok and MoreData ends up the same way.
    switch (key.readText(name, text, sizeof text))
    {
    case win32::RegistryStatus::Ok:
        return text[0] == '\0' ? Read::Missing : Read::Text;
    case win32::RegistryStatus::MoreData:
        return Read::TooLong;
    default:
        return Read::Missing;
    }
}

// what: "key" or "marker", for the log line.
void readHex(const win32::RegistryKey& key, const char* name, std::span<std::uint8_t> bytes, const char* what)
{
    char text[kTextCapacity];
    const Read read = readText(key, name, text);
    if (read == Read::Missing)
        return;
    // TooLong is tested first, so a text that did not fit is not parsed. Two digits make a byte:
    // an 11-byte key asks for 22.
    if (read == Read::TooLong || !gaScrambleKeys::fromHex(text, bytes))
        logPrintf("wsWinsock: %s needs %d hexadecimal digits - the built-in %s stays\n", name,
                  static_cast<int>(bytes.size() * 2), what);
}

void readHost(const win32::RegistryKey& key, std::string& host)
{
    char text[kTextCapacity];
    const Read read = readText(key, wsNetworkSettings::kLobbyHostValue, text);
    // The buffer holds one character more than the limit, besides the end, so a host that is one
    // too long still arrives as Text and is caught by its length.
    if (read == Read::Text && std::strlen(text) <= gaLobbySettings::kMaxHostLength)
        host = text;
    else if (read != Read::Missing)
        logPrintf("wsWinsock: %s is longer than %d characters - the built-in host stays\n",
                  wsNetworkSettings::kLobbyHostValue, static_cast<int>(gaLobbySettings::kMaxHostLength));
}

} // namespace

wsNetworkSettings wsNetworkSettings::read()
{
    wsNetworkSettings settings;
    win32::RegistryKey key;
    if (key.open(kKeyPath) != win32::RegistryStatus::Ok)
        return settings;
    char text[kTextCapacity];
    const Read bind = readText(key, kBindAddressValue, text);
    // A missing value is usable and leaves the address at 0; a text that was too long is refused
    // without being parsed.
    const bool usable = bind == Read::Missing || (bind == Read::Text && winsock::parseDottedAddress(text, settings.bindAddress));
    if (!usable)
        logPrintf("wsWinsock: %s is no IPv4 address - every interface is used\n", kBindAddressValue);
    readHex(key, kScrambleKeyAValue, settings.keys.a, "key");
    readHex(key, kScrambleKeyBValue, settings.keys.b, "key");
    readHost(key, settings.lobby.host);
    readHex(key, kLobbyMarkerValue, settings.lobby.marker, "marker");
    key.close();
    return settings;
}
