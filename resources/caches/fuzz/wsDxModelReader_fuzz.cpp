// The ".dx" compiled-model cache from any bytes: a model or none, never a
// crash, a hang or an allocation the bytes do not pay for.
#include "core/files/enByteReader.h"
#include "core/tests/enFuzzSeeds.h"
#include "resources/caches/tests/wsDxTestModels.h"
#include "resources/caches/wsDxModelReader.h"
#include "resources/caches/wsDxModelWriter.h"

namespace
{
enName textureName(std::uint32_t handle)
{
    return enName(("cars\\paint.v" + std::to_string(handle)).c_str());
}
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    const wsDxModelWriter writer(textureName);
    std::unique_ptr<wsDxModel> model = wsDxTest::fullModel();
    std::vector<std::vector<std::uint8_t>> seeds = {writer.encode(*model)};
    // Smaller models reach the later sections sooner.
    model->mesh->root->appendChild(std::make_unique<wsDxGroupNode>());
    model->collision.reset();
    model->animation.reset();
    seeds.push_back(writer.encode(*model));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    enByteReader in(data, size);
    wsDxModelReader reader([](enName name) { return static_cast<std::uint32_t>(name.getId()); });
    reader.parse(in, "datagx\\cars\\");
    return 0;
}
