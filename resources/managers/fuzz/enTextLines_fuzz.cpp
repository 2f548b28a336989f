// Hint files and character maps from any bytes: their lines, each split as
// a hint or parsed as a map line, never a crash or a line past its limit.
#include "core/tests/enFuzzSeeds.h"
#include "resources/managers/enHintLoader.h"
#include "resources/managers/enImageBankManager.h"
#include "resources/managers/enTextLines.h"

#include <cstdlib>
#include <string>

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    const std::string texts[] = {
        "model [cars\\rally1]\r\nTEXTURE [misc\\shadow\\shadow]\nfstexture[x]\nimage [fonts\\big]\n\nsound [a]",
        "65 3\r\nA 4\n\tB1\n65\nnothing\n\n300 -2\n7 0",
        "model [" + std::string(246, 'k') + "]\n" + std::string(300, 'x'),
    };
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const std::string& text : texts)
        seeds.emplace_back(text.begin(), text.end());
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto hint = [](int, const std::string& line) {
        if (line.size() >= enHintLoader::kLineBytes)
            std::abort();
        std::string type;
        std::string name;
        enHintLoader::splitLine(line, type, name);
    };
    enTextLines::walk({data, size}, enHintLoader::kLineBytes, hint);
    const auto map = [](int, const std::string& line) {
        if (line.size() >= enImageBankManager::kMapLineBytes)
            std::abort();
        std::int16_t key = 0;
        std::int16_t frame = 0;
        enImageBankManager::parseMapLine(line.c_str(), key, frame);
    };
    enTextLines::walk({data, size}, enImageBankManager::kMapLineBytes, map);
    return 0;
}
