/*
 * Supplies the resource holder through a replaceable maker, with a fallback whose look-ups report
 * the absence and answer null or 0. A maker affects only the make() calls that follow its
 * installation.
 */
#include "render/frame/wsDxResources.h"

#include <utility>

#include "framework/app/wsAbsentNotice.h"

namespace
{
class AbsentResources final : public wsDxResources
{
public:
    wsDxModel* getModel(enName) override { return absent<wsDxModel>(); }
    const enImageBankData* getImageBank(enName) override { return absent<enImageBankData>(); }
    wsDxTexture* getTexture(std::uint32_t) override { return absent<wsDxTexture>(); }
    std::uint32_t getPlainTextureHandle(enName) override
    {
        // Called for its report alone; the null it returns is dropped.
        absent<wsDxTexture>();
        return 0;
    }
    // Nothing to preload: quiet, as scenes load with or without resources.
    void preloadEntities() override {}
    void loadSceneHints(enName) override {}
    void flush() override {}

private:
    template <class T>
    T* absent()
    {
        m_notice.report("wsDxGraphics: no resource manager - models, textures and image banks are absent\n");
        return nullptr;
    }

    wsAbsentNotice m_notice;
};

wsDxResources::Maker& installedMaker()
{
    // Built on first call, so a maker can be installed even during static initialisation.
    static wsDxResources::Maker maker;
    return maker;
}
} // namespace

wsDxResources::Maker wsDxResources::installMaker(Maker maker)
{
    // The previous maker, empty at first, goes back to the caller, who can reinstall it later.
    return std::exchange(installedMaker(), std::move(maker));
}

std::unique_ptr<wsDxResources> wsDxResources::make()
{
    // An empty maker or a null result both fall through, so the caller never gets null.
    if (const Maker& maker = installedMaker())
        if (auto made = maker())
            return made;
    return std::make_unique<AbsentResources>();
}
