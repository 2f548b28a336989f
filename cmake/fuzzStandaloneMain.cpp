// The driver of a fuzz target where the compiler has no libFuzzer (g++): it
// takes libFuzzer's command line as far as a regression run needs - files or
// folders of inputs, each run once, then -runs=N inputs of up to -max_len
// bytes from a random generator seeded by -seed - so the same CTest command
// runs the target under either compiler. It finds nothing new by itself; it
// proves that the target builds and that its inputs pass.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Optional, as under libFuzzer: a target that names seeds writes them here.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace
{
long optionValue(const char* argument, const char* option, long fallback)
{
    const std::size_t length = std::strlen(option);
    return std::strncmp(argument, option, length) == 0 ? std::strtol(argument + length, nullptr, 10) : fallback;
}

void runFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}
} // namespace

int main(int argc, char** argv)
{
    long runs = 0;
    long maxLength = 4096;
    long seed = 1;
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (argument[0] == '-')
        {
            runs = optionValue(argument, "-runs=", runs);
            maxLength = optionValue(argument, "-max_len=", maxLength);
            seed = optionValue(argument, "-seed=", seed);
            continue;
        }
        const std::filesystem::path path(argument);
        if (std::filesystem::is_directory(path))
        {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    runFile(entry.path());
        }
        else
        {
            runFile(path);
        }
    }
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    std::uniform_int_distribution<long> length(0, maxLength < 0 ? 0 : maxLength);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> input;
    for (long run = 0; run < runs; ++run)
    {
        input.resize(static_cast<std::size_t>(length(random)));
        for (std::uint8_t& value : input)
            value = static_cast<std::uint8_t>(byte(random));
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("Done %ld runs\n", runs);
    return 0;
}
