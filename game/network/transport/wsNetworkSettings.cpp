#include "game/network/transport/wsNetworkSettings.h"

#include "core/text/enLog.h"
#include "platform/win32/Registry.h"
#include "platform/winsock/Socket.h"

#include <span>

namespace
{

// Room for a dotted address or a key with some to spare; longer texts are wrong anyway.
constexpr std::size_t kTextCapacity = 64;

enum class Read
{
    Missing,
    Text,
    TooLong,
};

Read readText(const win32::RegistryKey& key, const char* name, char (&text)[kTextCapacity])
{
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

void readKey(const win32::RegistryKey& key, const char* name, std::span<std::uint8_t> bytes)
{
    char text[kTextCapacity];
    const Read read = readText(key, name, text);
    if (read == Read::Missing)
        return;
    if (read == Read::TooLong || !gaScrambleKeys::fromHex(text, bytes))
        logPrintf("wsWinsock: %s needs %d hexadecimal digits - the built-in key stays\n", name,
                  static_cast<int>(bytes.size() * 2));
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
    const bool usable = bind == Read::Missing || (bind == Read::Text && winsock::parseDottedAddress(text, settings.bindAddress));
    if (!usable)
        logPrintf("wsWinsock: %s is no IPv4 address - every interface is used\n", kBindAddressValue);
    readKey(key, kScrambleKeyAValue, settings.keys.a);
    readKey(key, kScrambleKeyBValue, settings.keys.b);
    key.close();
    return settings;
}
