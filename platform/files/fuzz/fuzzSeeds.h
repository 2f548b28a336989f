#pragma once
// For fuzz targets (a "fuzz" folder's *_fuzz.cpp, one program each): the
// target names its seeds, files the game's own writers make, and this puts
// them into the folder that KORLAN_FUZZ_SEEDS names before libFuzzer reads
// it as its corpus; the folder's earlier files are removed first, so every
// run starts from the same seeds. Without the variable a corpus given on the
// command line is the caller's own and is left as it is.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Defined by each fuzz target.
std::vector<std::vector<std::uint8_t>> fuzzSeeds();

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("KORLAN_FUZZ_SEEDS");
    if (folder == nullptr || *folder == '\0')
        return 0;
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder, error);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error))
            fs::remove(entry.path(), error);
    int number = 0;
    for (const std::vector<std::uint8_t>& seed : fuzzSeeds())
    {
        std::ofstream out(fs::path(folder) / ("seed-" + std::to_string(number++)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
    return 0;
}
