// The registry store from any bytes, as the launcher reads it: the product's
// key, the install folder, the language, the game program and the installer.
// A value or none, never a crash or a hang; a value written then reads back
// as written.
#include "platform/files/fuzz/fuzzSeeds.h"
#include "launcher/launcher.h"
#include "platform/win32/Registry.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
namespace fs = std::filesystem;

// The store's file, named by KORLAN_REGISTRY for the whole run.
const fs::path& storePath()
{
    // Never destroyed: the clean-up at exit still needs it.
    static const fs::path& path = *new fs::path([] {
        fs::path file = fs::temp_directory_path() / ("korlan-registry-fuzz-" + std::to_string(::getpid()) + ".txt");
        ::setenv("KORLAN_REGISTRY", file.c_str(), 1);
        std::atexit([] {
            std::error_code error;
            fs::remove(storePath(), error);
            fs::remove(storePath().string() + ".tmp", error);
        });
        return file;
    }());
    return path;
}

void writeStore(const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(storePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

std::vector<std::uint8_t> storeBytes()
{
    std::ifstream in(storePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

// What the installer and the game's settings write, through the store's own writer.
std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    std::vector<std::vector<std::uint8_t>> seeds;
    writeStore(nullptr, 0);
    win32::registryWriteText("SOFTWARE\\Tamsor\\Korlan", "Product Name", "Korlan");
    win32::registryWriteText("SOFTWARE\\Tamsor\\Korlan", "Language", "French");
    win32::registryWriteText("SOFTWARE\\Tamsor\\Korlan", "InstDir", "/opt/korlan");
    seeds.push_back(storeBytes());
    win32::registryWriteText("SOFTWARE\\Tamsor\\Ostrevin", "GameProgram", "bin/Korlan");
    win32::registryWriteText("SOFTWARE\\Tamsor\\Ostrevin", "Installer", "Auto=setup;\\[x]\n#");
    seeds.push_back(storeBytes());
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    writeStore(data, size);
    launcherInstallKeyPath();
    launcherReadLanguage();
    std::string installDir, gameProgram;
    launcherReadInstallDir(installDir, gameProgram);
    launcherInstallerPath();

    // A write keeps the store readable and reads back as written.
    const std::string text = "Fuzz=\\[;#\r\n" + std::to_string(size);
    if (win32::registryWriteText("SOFTWARE\\Tamsor\\Korlan", "Language", text) != win32::RegistryStatus::Ok)
        return 0;
    if (launcherReadInstallText("Language") != text && launcherInstallKeyPath() == "SOFTWARE\\Tamsor\\Korlan")
        __builtin_trap();
    return 0;
}
