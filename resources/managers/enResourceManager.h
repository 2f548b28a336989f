#pragma once
// The one place that turns the name of a compiled model, a texture or an
// image bank into a loaded object: it owns the model and texture caches,
// keeps one map from resource name to handle for all kinds, and normalises
// texture names, including the folder-relative naming that lets a model
// refer to its textures by file name alone. The graphics root owns the one
// instance (made through the maker the program installs); instance() finds
// it there. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/text/enName.h"
#include "render/frame/wsDxResources.h"

class enImageBank;
class enImageBankManager;
class enModelManager;
class enTextureManager;
class wsDxAnimation;

class enResourceManager : public wsDxResources
{
public:
    enResourceManager();
    ~enResourceManager() override;
    enResourceManager(const enResourceManager&) = delete;
    enResourceManager& operator=(const enResourceManager&) = delete;

    // The graphics root's manager; null when the root holds none (no maker).
    static enResourceManager* instance();
    // Makes the root's resource managers of this class from now on; a root
    // made before, holding none, gets one now.
    static void installInRoot();

    // Models: names are keys as passed.
    wsDxModel* getModel(enName name) override;
    // The model's vertex-animation frames; null without the model or frames.
    wsDxAnimation* getModelAnimation(enName name);
    std::uint32_t getModelHandle(enName name);
    wsDxModel* getModelByHandle(std::uint32_t handle);
    enName getModelName(std::uint32_t handle) const;
    void releaseModel(std::uint32_t handle);
    // A pinned model is not unloaded under its users (see enModelManager).
    void pinModel(std::uint32_t handle);
    void unpinModel(std::uint32_t handle) override;
    // The pin is the model's handle.
    std::uint32_t pinModel(enName name) override;
    std::uint64_t modelGeneration() const override;

    // Textures: names are normalised (and prefixed while prefix mode is on).
    std::uint32_t getTextureHandle(enName name, bool scalable);
    wsDxTexture* getTexture(std::uint32_t handle) override;
    // Prefix mode is off for the lookup and back as it was after.
    std::uint32_t getPlainTextureHandle(enName name) override;
    enName getTextureName(std::uint32_t handle) const;
    void releaseTexture(std::uint32_t handle);

    // Image banks: names are keys as passed; the renderer gets a bank's data.
    const enImageBankData* getImageBank(enName name) override;
    std::uint32_t getImageBankHandle(enName name);
    enImageBank* getImageBankByHandle(std::uint32_t handle);
    enName getImageBankName(std::uint32_t handle) const;
    void releaseImageBank(std::uint32_t handle);

    void preloadEntities() override;
    void loadSceneHints(enName scene) override;

    // The folder of the model or bank about to load becomes the prefix of
    // its texture names; prefix mode is on until cleared.
    void setTexturePrefix(enName resource);
    void clearTexturePrefix() { m_prefixMode = false; }
    bool prefixMode() const { return m_prefixMode; }
    enName texturePrefix() const { return m_prefix; }

    // Everything unloaded and every name forgotten; handles stay with their
    // managers, so names asked for again get new handles.
    void forgetAll();
    void flush() override;

    enModelManager& models() { return *m_models; }
    enTextureManager& textures() { return *m_textures; }
    enImageBankManager& imageBanks() { return *m_banks; }

private:
    // The handle kept for the key; else the map's, or one registerKey makes.
    // A template, so a name asked before (every model, every step) makes no
    // registering function.
    template <class Register>
    std::uint32_t lookUpOrRegister(enName key, const Register& registerKey)
    {
        if (const std::uint32_t known = knownHandle(key); known != kNoHandle)
            return known;
        return findOrRegister(key, registerKey);
    }
    std::uint32_t findOrRegister(enName key, const std::function<std::uint32_t()>& registerKey);
    void eraseName(enName name);
    // The handle kept for the key, kNoHandle when none is.
    std::uint32_t knownHandle(enName key) const
    {
        const auto id = static_cast<std::size_t>(key.getId());
        return key.getId() >= 0 && id < m_handleById.size() ? m_handleById[id] : kNoHandle;
    }
    // The map's handle for the key, kept by the key's id; the handle back.
    std::uint32_t remember(enName key, std::uint32_t handle);
    // Any change of the map but an addition forgets every kept handle.
    void forgetHandles();

    static constexpr std::uint32_t kNoHandle = 0;
    std::map<enName, std::uint32_t> m_names; // all kinds: the first kind to register a name keeps it
    // The map's answers by name id, asked per model per step by the physics'
    // collision and ground queries: an index instead of a tree search.
    std::vector<std::uint32_t> m_handleById;
    std::unique_ptr<enTextureManager> m_textures;
    std::unique_ptr<enModelManager> m_models;
    std::unique_ptr<enImageBankManager> m_banks;
    bool m_prefixMode = false;
    enName m_prefix;
};
