// The XML data format from any text: a tree or none, never a crash, a
// stack exhausted by nesting, or a leak.
#include "core/tests/enFuzzSeeds.h"
#include "core/xml/enXmlParser.h"

#include <string>

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    const std::string texts[] = {
        "<Scene>\r\n  <EggLists_Version4>\r\n    <EggList Name=\"Cars\" Count=\"2\"/>\r\n  </EggLists_Version4>\r\n"
        "  <MarkerLists/>\r\n</Scene>\r\n",
        "<Game><Broker><Value Name=\"Game/Quit\" Type=\"Bool\" Value=\"0\"/></Broker></Game>",
        "<a b=\"\" c=\"d e\"><f/><g h=\"1\"></g></a>",
    };
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const std::string& text : texts)
        seeds.emplace_back(text.begin(), text.end());
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    enXmlParser().parse(reinterpret_cast<const char*>(data), size);
    return 0;
}
