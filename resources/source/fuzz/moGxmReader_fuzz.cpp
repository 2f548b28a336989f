// The ".gxm" source model from any bytes: a model or none, never a crash or
// an allocation the bytes do not pay for.
#include "core/tests/enFuzzSeeds.h"
#include "resources/source/moGxmReader.h"
#include "resources/source/moGxmWriter.h"
#include "resources/tests/moTestModels.h"

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    const std::unique_ptr<moModel> model = moTest::fullModel();
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int version = 2; version <= 7; ++version)
        seeds.push_back(moGxmWriter::write(*model, version));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    moGxmReader().readBytes({data, size});
    return 0;
}
