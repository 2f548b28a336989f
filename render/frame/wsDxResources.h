#pragma once
// What the renderer asks of the resource manager, which lives in a library
// above it: models and image banks by name, textures by handle, the scene
// preloading and the flush before the device goes. The graphics root makes
// its one object through the maker the program installs; with none, an
// absent object answers null to everything and logs that once.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/text/enName.h"

class enImageBankData;
class wsDxModel;
class wsDxTexture;

class wsDxResources
{
public:
    using Maker = std::function<std::unique_ptr<wsDxResources>()>;
    static constexpr std::uint64_t kUncountedModels = 0;

    virtual ~wsDxResources() = default;

    virtual wsDxModel* getModel(enName name) = 0;
    virtual const enImageBankData* getImageBank(enName name) = 0;
    virtual wsDxTexture* getTexture(std::uint32_t handle) = 0;
    // The handle of a shared texture named as is, whatever folder prefix is
    // in force; 0 (no texture) from a holder that keeps no names.
    virtual std::uint32_t getPlainTextureHandle(enName) { return 0; }
    // A pinned model stays loaded while something draws it: pinModel gives
    // the pin (0: none) that unpinModel takes out again. Nothing in a holder
    // that never unloads.
    virtual std::uint32_t pinModel(enName) { return 0; }
    virtual void unpinModel(std::uint32_t) {}
    // The same nonzero value as at an earlier call: every name still gives
    // the model it gave then, so what was found in it may be kept. Any two
    // holders' values differ. 0: not counted, ask every time.
    virtual std::uint64_t modelGeneration() const { return kUncountedModels; }
    // The models and banks of the scene's entities, then its hint file.
    virtual void preloadEntities() = 0;
    virtual void loadSceneHints(enName scene) = 0;
    // Device data goes (before the device does); names, handles and loaded
    // data stay.
    virtual void flush() = 0;

    // The maker the root uses (null: the absent object); returns the one before.
    static Maker installMaker(Maker maker);
    // A new object from the installed maker, or the absent one.
    static std::unique_ptr<wsDxResources> make();
};
