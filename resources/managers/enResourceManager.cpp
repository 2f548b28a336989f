/*
 * Gives out handles for the names of models, textures and image banks through one shared name map,
 * and passes the work on to a manager for each kind. A name is registered at its first lookup, and
 * its handle is kept both in the map and in a table indexed by name id, which is emptied whenever
 * a name goes and fills again from the map. While a texture prefix is set, texture names are
 * looked up in the folder of the model or bank it was set for. Releasing a name also gives the
 * models a new generation.
 */
#include "resources/managers/enResourceManager.h"

#include <string>

#include "core/files/enDataFolders.h"
#include "render/frame/wsDxGraphics.h"
#include "render/model/wsDxModel.h"
#include "resources/managers/enHintLoader.h"
#include "resources/images/enImageBank.h"
#include "resources/managers/enImageBankManager.h"
#include "resources/managers/enModelManager.h"
#include "resources/managers/enTextureManager.h"
#include "resources/managers/resources_local.h"

enResourceManager::enResourceManager()
    : m_textures(std::make_unique<enTextureManager>()), m_models(std::make_unique<enModelManager>(this)),
      m_banks(std::make_unique<enImageBankManager>(*this))
{
}

enResourceManager::~enResourceManager()
{
    m_models->unloadAll();
    m_textures->unloadAll();
    m_banks->unloadAll();
    m_names.clear();
    forgetHandles();
    m_textures.reset();
    m_models.reset();
    m_banks.reset();
}

enResourceManager* enResourceManager::instance()
{
    return dynamic_cast<enResourceManager*>(wsDxGraphics::instance().resources());
}

void enResourceManager::installInRoot()
{
    // The maker goes in first, so that it is there when an existing root remakes its resources.
    wsDxResources::installMaker([] { return std::make_unique<enResourceManager>(); });
    // A model compiled before the game's set-up (a tool, a benchmark) makes
    // the root early, when no maker was there: it would stay without a
    // manager, every model and texture of the run absent.
    wsDxGraphics* const root = wsDxGraphics::existing();
    if (root != nullptr && instance() == nullptr)
        root->remakeResources();
}

std::uint32_t enResourceManager::findOrRegister(enName key, const std::function<std::uint32_t()>& registerKey)
{
    // registerKey runs only for a key the map lacks, so a flag it passes on, such as
    // getTextureHandle's scalable, counts only the first time.
    if (auto found = m_names.find(key); found != m_names.end())
        return remember(key, found->second);
    const std::uint32_t handle = registerKey();
    // Registering may have named the key already: the map keeps the first.
    remember(key, m_names.emplace(key, handle).first->second);
    return handle;
}

std::uint32_t enResourceManager::remember(enName key, std::uint32_t handle)
{
    // A negative id cannot index the table; the map alone serves such a name.
    if (key.getId() < 0)
        return handle;
    const std::size_t id = static_cast<std::size_t>(key.getId());
    // Id 7 with an empty table makes 8 places, with 0 to 6 marked kNoHandle.
    if (id >= m_handleById.size())
        m_handleById.resize(id + 1, kNoHandle);
    m_handleById[id] = handle;
    return handle;
}

void enResourceManager::eraseName(enName name)
{
    m_names.erase(name);
    // All ids are dropped, not just this one; the other names find their handles in m_names again.
    // A stale id would lead to a handle that may since belong to something else.
    forgetHandles();
    // A model asked for by that name gets a handle of its own now.
    m_models->namesChanged();
}

void enResourceManager::forgetHandles()
{
    m_handleById.clear();
}

wsDxModel* enResourceManager::getModel(enName name)
{
    return m_models->getModel(getModelHandle(name));
}

wsDxAnimation* enResourceManager::getModelAnimation(enName name)
{
    wsDxModel* model = getModel(name);
    return model != nullptr ? model->animation.get() : nullptr;
}

std::uint32_t enResourceManager::getModelHandle(enName name)
{
    return lookUpOrRegister(name, [&] { return m_models->registerModel(name); });
}

wsDxModel* enResourceManager::getModelByHandle(std::uint32_t handle)
{
    return m_models->getModel(handle);
}

enName enResourceManager::getModelName(std::uint32_t handle) const
{
    return m_models->getModelName(handle);
}

void enResourceManager::releaseModel(std::uint32_t handle)
{
    // Read first, as the name is gone once the entry is. For a pinned model unregisterModel
    // refuses, and the name keeps leading to it.
    const enName name = m_models->getModelName(handle);
    if (m_models->unregisterModel(handle))
        eraseName(name);
}

void enResourceManager::pinModel(std::uint32_t handle)
{
    m_models->pinModel(handle);
}

void enResourceManager::unpinModel(std::uint32_t handle)
{
    m_models->unpinModel(handle);
}

std::uint64_t enResourceManager::modelGeneration() const
{
    return m_models->generation();
}

std::uint32_t enResourceManager::pinModel(enName name)
{
    const std::uint32_t handle = getModelHandle(name);
    pinModel(handle);
    return handle;
}

std::uint32_t enResourceManager::getTextureHandle(enName name, bool scalable)
{
    const std::string text = nameText(name);
    enName key = normalisedName(text);
    if (m_prefixMode)
    {
        // Only the last part of the name counts here: with the prefix "gx\cars\", both
        // "maps/wheel" and "wheel" give "gx\cars\wheel" before normalising.
        std::string file = text;
        for (char& c : file)
            if (c == '/')
                c = '\\';
        std::size_t cut = file.rfind('\\');
        if (cut == std::string::npos)
            cut = file.rfind(':');
        if (cut != std::string::npos)
            file.erase(0, cut + 1);
        key = normalisedName(nameText(m_prefix) + file);
    }
    return lookUpOrRegister(key, [&] { return m_textures->registerTexture(key, scalable); });
}

std::uint32_t enResourceManager::getPlainTextureHandle(enName name)
{
    // The flag is put back afterwards, so a load in progress keeps its prefix; m_prefix itself is
    // not touched.
    const bool prefixed = m_prefixMode;
    m_prefixMode = false;
    const std::uint32_t handle = getTextureHandle(name, true);
    m_prefixMode = prefixed;
    return handle;
}

wsDxTexture* enResourceManager::getTexture(std::uint32_t handle)
{
    return m_textures->getTexture(handle);
}

enName enResourceManager::getTextureName(std::uint32_t handle) const
{
    return m_textures->getTextureName(handle);
}

void enResourceManager::releaseTexture(std::uint32_t handle)
{
    const enName name = m_textures->getTextureName(handle);
    m_textures->unregisterTexture(handle);
    eraseName(name);
}

const enImageBankData* enResourceManager::getImageBank(enName name)
{
    const enImageBank* bank = getImageBankByHandle(getImageBankHandle(name));
    return bank ? bank->data() : nullptr;
}

std::uint32_t enResourceManager::getImageBankHandle(enName name)
{
    return lookUpOrRegister(name, [&] { return m_banks->registerImageBank(name); });
}

enImageBank* enResourceManager::getImageBankByHandle(std::uint32_t handle)
{
    return m_banks->getImageBank(handle);
}

enName enResourceManager::getImageBankName(std::uint32_t handle) const
{
    return m_banks->getImageBankName(handle);
}

void enResourceManager::releaseImageBank(std::uint32_t handle)
{
    const enName name = m_banks->getImageBankName(handle);
    m_banks->unregisterImageBank(handle);
    eraseName(name);
}

void enResourceManager::preloadEntities()
{
    enHintLoader(*this).preloadEntities();
}

void enResourceManager::loadSceneHints(enName scene)
{
    enHintLoader(*this).loadSceneHints(scene);
}

void enResourceManager::setTexturePrefix(enName resource)
{
    std::string text = std::string(enDataFolders::instance().getGxPath()) + nameText(resource);
    for (char& c : text)
        if (c == '/')
            c = '\\';
    // The resource's own name is cut off, so "gx\cars\van" becomes "gx\cars\". Prefix mode then
    // stays on after the load until it is cleared.
    const std::size_t cut = text.rfind('\\');
    if (cut != std::string::npos)
        text.erase(cut);
    text += "\\";
    m_prefix = normalisedName(text);
    m_prefixMode = true;
}

void enResourceManager::forgetAll()
{
    m_models->unloadAll();
    m_banks->unloadAll();
    m_textures->unloadAll();
    // The model and bank managers keep their entries, so those handles still work. A name asked
    // for again gets a new entry, which is also a fresh try for one that had failed.
    m_names.clear();
    forgetHandles();
    m_models->namesChanged();
}

void enResourceManager::flush()
{
    // Names, handles and models stay; getModel builds a draw tree again on the next request.
    m_models->releaseDeviceData();
    m_textures->releaseDeviceTextures();
}
