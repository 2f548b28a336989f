/*
 * Keeps shader alternatives in a table keyed by name id and settles on the device which one a name
 * stands for. registerShader appends an alternative and at once calls getShader, which runs select
 * on an entry that has no choice yet. select goes through validate and tryPasses in order of
 * registration and stops at the first alternative accepted. The outcome is stored in the entry, so
 * later lookups cost one map search. The trials write to the same state cache that drawing uses,
 * which is why select resets it afterwards.
 */
#include "render/shaders/wsDxShaderLibrary.h"

#include <memory>
#include <utility>

#include "core/text/enLog.h"
#include "platform/d3d8/d3dDevice.h"
#include "render/shaders/wsDxBasePass.h"
#include "render/shaders/wsDxEnvPass.h"
#include "render/shaders/wsDxNoisePass.h"
#include "render/effects/wsDxParticlePass.h"
#include "render/frame/wsDxResources.h"
#include "render/state/wsDxStateCache.h"
#include "render/buffers/wsDxTexture.h"
#include "render/shaders/wsDxWaterPass.h"

namespace
{
constexpr int kAttempts = 2;
constexpr std::uint32_t kDefaultTextureHandle = 0;

struct BuiltIn
{
    const char* name;
    std::shared_ptr<wsDxShaderPass> (*make)();
    bool transparent;
};

// The constructor arguments are template arguments, so each instantiation is a plain function of
// one signature and its address fits the table whatever the pass class.
template <class Pass, auto... Args>
std::shared_ptr<wsDxShaderPass> makePass()
{
    return std::make_shared<Pass>(Args...);
}

using PK = wsDxParticlePass::Kind;

// In the order they are registered.
const BuiltIn kBuiltIns[] = {
    {"shader/default", makePass<wsDxBasePass, false, false>, false},
    {"shader/base", makePass<wsDxBasePass, false, false>, false},
    {"shader/base_alpha", makePass<wsDxBasePass, true, false>, true},
    {"shader/base_alphatest", makePass<wsDxBasePass, false, true>, false},
    {"shader/base_env", makePass<wsDxEnvPass, false, false>, false},
    {"shader/base_env_alpha", makePass<wsDxEnvPass, true, false>, true},
    {"shader/base_env_alphatest", makePass<wsDxEnvPass, false, true>, false},
    {"shader/base_noise", makePass<wsDxNoisePass, false, false>, false},
    {"shader/base_noise_alpha", makePass<wsDxNoisePass, true, false>, true},
    {"shader/base_noise_alphatest", makePass<wsDxNoisePass, false, true>, false},
    {"shader/base_water", makePass<wsDxWaterPass, false>, false},
    {"shader/base_water_alpha", makePass<wsDxWaterPass, true>, true},
    {"shader/particle_solid", makePass<wsDxParticlePass, PK::Solid>, false},
    {"shader/particle_blend", makePass<wsDxParticlePass, PK::Blend>, true},
    {"shader/particle_add", makePass<wsDxParticlePass, PK::Add>, true},
    {"shader/particle_colorabsorb", makePass<wsDxParticlePass, PK::ColourAbsorb>, true},
    {"shader/particle_densityabsorb", makePass<wsDxParticlePass, PK::DensityAbsorb>, true},
};
static_assert(std::size(kBuiltIns) == 17);
} // namespace

wsDxShaderLibrary::wsDxShaderLibrary(wsDxStateCache& cache, wsDxResources* resources)
    : m_cache(cache), m_resources(resources)
{
}

// Each row makes a pass object of its own, so two rows with equal states, such as the first two,
// are still validated separately.
void wsDxShaderLibrary::registerBuiltIns()
{
    for (const BuiltIn& builtIn : kBuiltIns)
    {
        wsDxShader shader;
        shader.passes.push_back(builtIn.make());
        shader.flags = builtIn.transparent ? wsDxShader::kTransparent : 0;
        registerShader(enName(builtIn.name), std::move(shader));
    }
}

bool wsDxShaderLibrary::registerShader(enName name, wsDxShader shader)
{
    // The argument replaces any name the caller left in the shader, so the table key and the name
    // given to the state cache agree.
    shader.name = name;
    Entry& entry = m_entries[name.getId()];
    entry.alternatives.push_back(std::move(shader));
    // A new alternative deserves its trial even when the earlier ones all failed.
    if (entry.selected == kNoneWorks)
        entry.selected = kNotChosen;
    // The result is not passed on: true means the alternative was added, not that the device
    // accepts it.
    getShader(name);
    return true;
}

const wsDxShader* wsDxShaderLibrary::getShader(enName name)
{
    auto found = m_entries.find(name.getId());
    if (found == m_entries.end())
        return nullptr;
    Entry& entry = found->second;
    if (entry.selected == kNotChosen)
    {
        // select's -1 has the same value as kNotChosen; stored as it is, it would start the trials
        // again on every lookup, so failure becomes kNoneWorks.
        const int chosen = select(entry, name);
        entry.selected = chosen < 0 ? kNoneWorks : chosen;
    }
    if (entry.selected < 0)
        return nullptr;
    return &entry.alternatives[static_cast<std::size_t>(entry.selected)];
}

int wsDxShaderLibrary::select(Entry& entry, enName name)
{
    int chosen = -1;
    for (std::size_t i = 0; i < entry.alternatives.size(); ++i)
    {
        if (validate(entry.alternatives[i], name))
        {
            chosen = static_cast<int>(i);
            logPrintf("Shader [%s], entry %d selected\n", name.getText(), chosen);
            break;
        }
    }
    // Nothing of the trials may stay set for the first draw.
    m_cache.renderStates().reset();
    m_cache.textureStages().reset();
    m_cache.textures().reset();
    return chosen;
}

// A second attempt takes up where the first stopped: if pass 1 is refused, pass 0 stays marked as
// validated and is skipped the next time round.
bool wsDxShaderLibrary::validate(const wsDxShader& shader, enName name)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        if (tryPasses(shader, name))
            return true;
    }
    return false;
}

bool wsDxShaderLibrary::tryPasses(const wsDxShader& shader, enName name)
{
    wsDxTexture* holder = m_resources ? m_resources->getTexture(kDefaultTextureHandle) : nullptr;
    d3dTexture* defaultTexture = holder ? holder->deviceTexture() : nullptr;

    for (std::size_t i = 0; i < shader.passes.size(); ++i)
    {
        wsDxShaderPass& pass = *shader.passes[i];
        // Each trial starts from the cache's defaults, so a pass is not judged with states left
        // over from the pass before it.
        m_cache.reset();
        if (pass.validated)
            continue;
        pass.apply(m_cache);
        const auto stages = static_cast<std::uint32_t>(pass.stages);
        for (std::uint32_t stage = 0; stage < stages; ++stage)
            m_cache.textures().set(stage, defaultTexture);
        std::uint32_t devicePasses = 0;
        const d3dResult result = m_cache.device()->validateDevice(devicePasses);
        // The textures are unbound before the result is looked at, so the refusal path leaves none
        // bound either.
        for (std::uint32_t stage = 0; stage < stages; ++stage)
            m_cache.textures().set(stage, nullptr);
        // Device results follow the HRESULT convention, in which negative values are failures.
        if (result < 0)
        {
            logPrintf("Shader [%s] pass %d failed\n", name.getText(), static_cast<int>(i));
            return false;
        }
        // The shader is const but its passes are held by pointer, so the mark lands on the pass
        // object itself.
        pass.validated = true;
    }
    return true;
}
