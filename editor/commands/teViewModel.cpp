/*
 * Runs one self-test picked by the variant number and writes its findings to the engine log. The
 * result of run() is true even for an unknown variant, so only the log tells how a test went. The
 * indentation level is shared by the whole log, so each routine that raises it lowers it again
 * before it returns.
 */
#include "editor/commands/teViewModel.h"

#include "core/graphics/enImage.h"
#include "core/memory/coMapI2Is.h"
#include "core/text/enLog.h"
#include "core/text/enName.h"
#include "core/text/enNameManager.h"

#include <memory>
#include <vector>

namespace
{

constexpr int kMapRows = 10;

// A material layer holding its texture by a counted reference.
struct teMaterialLayer
{
    std::shared_ptr<enImage> texture;
};

struct teMaterial
{
    teMaterialLayer layers[3];
};

void dumpMaterials(const std::vector<teMaterial>& materials)
{
    logPrintf("Materials(Size %d)\n{\n", static_cast<int>(materials.size()));
    ++enLog::indent;
    for (std::size_t i = 0; i < materials.size(); ++i)
    {
        // A layer without a texture is logged as 0 x 0.
        const enImage* image = materials[i].layers[0].texture.get();
        logPrintf("[%d] Texture [%d x %d]\n", static_cast<int>(i), image ? image->width() : 0,
                  image ? image->height() : 0);
    }
    --enLog::indent;
    logPrintf("}\n");
}

} // namespace

bool teViewModel::run()
{
    switch (m_variant)
    {
    case kIndentation:
        indentation();
        break;
    case kNames:
        names();
        break;
    case kIntegerSetMap:
        integerSetMap();
        break;
    case kMaterials:
        materials();
        break;
    default:
        break;
    }
    return true;
}

void teViewModel::indentation()
{
    logPrintf("l1\n");
    ++enLog::indent;
    // Two lines in one call: the indentation has to reach the second as well.
    logPrintf("l2\nl3\n");
    ++enLog::indent;
    logPrintf("l4\n");
    --enLog::indent;
    logPrintf("l5\n");
    --enLog::indent;
    logPrintf("l6\n");
}

void teViewModel::names()
{
    enName first;
    const enName second("Hello");
    enNameManager& manager = enNameManager::instance();
    // Dumps surround the logging and follow the assignment, so the log shows what each step did to
    // the name table.
    manager.dump();
    logPrintf("n1 [%d] [%s]\n", first.getId(), first.textOrEmpty());
    manager.dump();
    logPrintf("n1 [%d] [%s] n2 [%d] [%s]\n", first.getId(), first.textOrEmpty(), second.getId(), second.textOrEmpty());
    first = second;
    manager.dump();
    logPrintf("n1 [%d] [%s] n2 [%d] [%s]\n", first.getId(), first.textOrEmpty(), second.getId(), second.textOrEmpty());
}

void teViewModel::integerSetMap()
{
    coMapI2Is map;
    map.init(kMapRows);
    map.dump();
    // Row 2 gets two values and row 3 one; with the dump of the empty map that makes four dumps.
    for (const auto& [row, value] : {std::pair{2, 5}, std::pair{2, 7}, std::pair{3, 3}})
    {
        map.add(row, value);
        map.dump();
    }
    map.clear();
}

void teViewModel::materials()
{
    std::vector<teMaterial> list(1);
    teMaterialLayer& layer = list[0].layers[0];
    layer.texture = std::make_shared<enImage>(1, 1);
    layer.texture = std::make_shared<enImage>(2, 2); // the first is released here
    // The copy shares the image, so the count becomes 2. Growing the vector may move its elements
    // and leave `layer` dangling, hence list[0] below.
    list.push_back(list[0]);
    logPrintf("Reference Count: %d\n", static_cast<int>(list[0].layers[0].texture.use_count()));
    dumpMaterials(list);
}
