/*
 * Reads and writes text values through a store loaded afresh from its file for each open or write.
 * An open key holds its own copy of the values, so readText needs neither file nor lock, and a
 * later write shows only after another open. registryWriteText loads, changes and saves under one
 * lock, so writers in this process do not undo each other's values.
 */
#include "platform/win32/Registry.h"

#include "platform/win32/internal/RegistryStore.h"
#include "platform/win32/internal/UserFolders.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace win32 {

namespace {

constexpr const char* storeInConfigFolder = "/korlan/registry.txt";

// Reads and writes of this process do not interleave; other processes see whole files.
std::mutex storeMutex;

}  // namespace

std::string registryFilePath()
{
    // A variable that is set but empty counts as unset.
    if (const char* file = std::getenv("KORLAN_REGISTRY"); file && file[0] != '\0')
        return file;
    const std::string config = internal::configFolder();
    return config.empty() ? std::string() : config + storeInConfigFolder;
}

RegistryStatus RegistryKey::open(std::string_view path)
{
    // Closing first means a failed open leaves no values of the earlier key behind.
    close();
    const std::string file = registryFilePath();
    internal::RegistryStore store;
    {
        std::lock_guard lock(storeMutex);
        if (file.empty() || !store.load(file))
            return RegistryStatus::NotFound;
    }
    const internal::RegistryStoreKey* key = store.findKey(path);
    if (!key)
        return RegistryStatus::NotFound;
    values_ = key->values;
    open_ = true;
    return RegistryStatus::Ok;
}

void RegistryKey::close()
{
    open_ = false;
    values_.clear();
}

RegistryStatus RegistryKey::readText(std::string_view name, char* buffer, std::size_t capacity) const
{
    if (!open_)
        return RegistryStatus::NotFound;
    for (const auto& [existing, text] : values_) {
        if (!internal::sameNoCase(existing, name))
            continue;
        // The terminator needs room too: "Korlan" takes 7 bytes, so a capacity of 6 gives
        // MoreData. With capacity 0 the buffer is not touched.
        if (text.size() + 1 > capacity) {
            if (capacity > 0)
                buffer[0] = '\0';
            return RegistryStatus::MoreData;
        }
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return RegistryStatus::Ok;
    }
    return RegistryStatus::NotFound;
}

RegistryStatus registryWriteText(std::string_view keyPath, std::string_view name, std::string_view text)
{
    const std::string file = registryFilePath();
    // A key path fills one line of the file, so a line break in it would split the entry.
    if (file.empty() || keyPath.empty() || keyPath.find_first_of("\r\n") != std::string_view::npos)
        return RegistryStatus::Failed;
    std::lock_guard lock(storeMutex);
    internal::RegistryStore store;
    // A missing store is made anew; one that exists but cannot be read is never replaced.
    if (!store.load(file) && ::access(file.c_str(), F_OK) == 0)
        return RegistryStatus::Failed;
    store.setValue(keyPath, name, text);
    return store.save(file) ? RegistryStatus::Ok : RegistryStatus::Failed;
}

}  // namespace win32
