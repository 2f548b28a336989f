/*
 * Supplies the default functions by which a model manager reads source models and checks, reads
 * and writes cache files. The cache reader and writer turn texture names into handles and back
 * through the resource manager. One shared set is kept; a manager copies it when made, so a
 * compiler has to be put in before that.
 */
#include "resources/managers/enModelSources.h"

#include "render/model/wsDxModel.h"
#include "resources/managers/enResourceManager.h"
#include "resources/source/moGxmReader.h"
#include "resources/caches/wsDxModelReader.h"
#include "resources/caches/wsDxModelWriter.h"

enModelSources enModelSources::standard()
{
    enModelSources sources;
    sources.readSource = [](const char* sourcePath, enName modelName) -> std::shared_ptr<moModel> {
        std::shared_ptr<moModel> tree = moGxmReader().read(sourcePath);
        if (tree)
        {
            const char* text = modelName.getText();
            tree->setName(text ? text : "");
        }
        return tree;
    };
    sources.checkCache = [](const char* cachePath) { return wsDxModelReader::checkFile(cachePath); };
    sources.readCache = [](const char* cachePath) {
        // Looked up at the call, not when the functions are made: a resource manager's own
        // constructor asks for them while it is not yet in the root.
        enResourceManager* resources = enResourceManager::instance();
        // A cache names its textures relative to its own folder, not by prefix.
        if (resources)
            resources->clearTexturePrefix();
        wsDxModelReader reader([resources](enName texture) {
            return resources ? resources->getTextureHandle(texture, true) : 0u;
        });
        return reader.read(cachePath);
    };
    sources.writeCache = [](const wsDxModel& model, const char* cachePath) {
        enResourceManager* resources = enResourceManager::instance();
        const wsDxModelWriter writer([resources](std::uint32_t texture) {
            return resources ? resources->getTextureName(texture) : enName();
        });
        return writer.write(cachePath, model);
    };
    return sources;
}

enModelSources& enModelSources::installed()
{
    static enModelSources sources = standard();
    return sources;
}
