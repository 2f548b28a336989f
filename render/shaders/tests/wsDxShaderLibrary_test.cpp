/*
 * Tests how the shader library picks a usable alternative for a name by trying its passes on a
 * headless device. The fixture's scripted validator decides which trials the device refuses, and
 * the tests then compare the count of validation calls, the log text and the chosen shader. Two
 * further tests read states back from the cache and the device, one after selection and one after
 * applying passes directly.
 */
#include "render/shaders/wsDxShaderLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "core/tests/enLogCapture.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "render/shaders/wsDxBasePass.h"
#include "render/state/wsDxDeviceState.h"
#include "render/shaders/wsDxEnvPass.h"
#include "render/shaders/wsDxNoisePass.h"
#include "render/effects/wsDxParticlePass.h"
#include "render/state/wsDxStateCache.h"
#include "render/shaders/wsDxWaterPass.h"
#include "render/tests/wsDxTestDevice.h"

namespace
{
using RS = d3dRenderState;
using TS = d3dStageState;

// The failure that the scripted validators return; the tests need only that it is not Ok.
constexpr d3dResult kRefused = d3dError::UnsupportedColourOperation;

// A headless device and its state cache, with a library on it; the
// validator can be scripted per test and is put back afterwards.
class ShaderLibrary : public ::testing::Test
{
protected:
    // The library works on the state cache, which works on the device, so they are built in that
    // order. Recording starts last, so that validations() counts from an empty list.
    void SetUp() override
    {
        headless = test.headless;
        state = std::make_unique<wsDxDeviceState>(test.device.get());
        library = std::make_unique<wsDxShaderLibrary>(state->stateCache(), nullptr);
        headless->startRecording();
    }


    // The device refuses the next `failures` validations, then accepts.
    void refuseNext(int failures)
    {
        // The count is shared because the validator outlives this call and may be copied. After
        // refuseNext(1) the first validation takes the count from 1 to 0 and is refused, and the
        // next finds 0 and is accepted.
        auto left = std::make_shared<int>(failures);
        d3dHeadlessMachine::current().validator = [left](const d3dHeadlessDevice&, std::uint32_t& passes) {
            passes = 1;
            if (*left > 0)
            {
                --*left;
                return kRefused;
            }
            return d3dError::Ok;
        };
    }

    // One blended base pass. Unlike the opaque one it has to be validated, so a test can steer its
    // selection through the validator.
    static wsDxShader alphaShader()
    {
        wsDxShader shader;
        shader.passes.push_back(std::make_shared<wsDxBasePass>(true, false));
        return shader;
    }

    std::size_t validations() const { return headless->countCalls(d3dCallOp::ValidateDevice); }
    wsDxStateCache& cache() { return state->stateCache(); }

    wsDxTestDevice test;
    d3dHeadlessDevice* headless = nullptr;
    std::unique_ptr<wsDxDeviceState> state;
    std::unique_ptr<wsDxShaderLibrary> library;
};

// What one built-in name must give: the class of its single pass and that pass's layout. The
// second slot is compared only for passes of two stages.
struct BuiltInCase
{
    const char* name;
    const std::type_info& pass;
    int stages;
    int coordinateSets;
    std::uint32_t components;
    std::uint8_t secondSlot;
    bool transparent;
};

constexpr std::uint32_t C = wsDxShaderPass::kDiffuse;
constexpr std::uint32_t CN = wsDxShaderPass::kDiffuse | wsDxShaderPass::kNormal;

TEST_F(ShaderLibrary, BuiltInsAreRegisteredWithTheirPassesAndSelected)
{
    const BuiltInCase cases[] = {
        {"shader/default", typeid(wsDxBasePass), 1, 1, C, 0, false},
        {"shader/base", typeid(wsDxBasePass), 1, 1, C, 0, false},
        {"shader/base_alpha", typeid(wsDxBasePass), 1, 1, C, 0, true},
        {"shader/base_alphatest", typeid(wsDxBasePass), 1, 1, C, 0, false},
        {"shader/base_env", typeid(wsDxEnvPass), 2, 1, CN, 1, false},
        {"shader/base_env_alpha", typeid(wsDxEnvPass), 2, 1, CN, 1, true},
        {"shader/base_env_alphatest", typeid(wsDxEnvPass), 2, 1, CN, 1, false},
        {"shader/base_noise", typeid(wsDxNoisePass), 2, 2, C, 2, false},
        {"shader/base_noise_alpha", typeid(wsDxNoisePass), 2, 2, C, 2, true},
        {"shader/base_noise_alphatest", typeid(wsDxNoisePass), 2, 2, C, 2, false},
        {"shader/base_water", typeid(wsDxWaterPass), 2, 2, CN, 3, false},
        {"shader/base_water_alpha", typeid(wsDxWaterPass), 2, 2, CN, 3, true},
        {"shader/particle_solid", typeid(wsDxParticlePass), 1, 1, C, 0, false},
        {"shader/particle_blend", typeid(wsDxParticlePass), 1, 1, C, 0, true},
        {"shader/particle_add", typeid(wsDxParticlePass), 1, 1, C, 0, true},
        {"shader/particle_colorabsorb", typeid(wsDxParticlePass), 1, 1, C, 0, true},
        {"shader/particle_densityabsorb", typeid(wsDxParticlePass), 1, 1, C, 0, true},
    };
    for (const BuiltInCase& c : cases)
        enName(c.name); // interned before the log is watched
    enLogCapture log;
    library->registerBuiltIns();
    EXPECT_EQ(library->entryCount(), std::size(cases));

    // The log must hold exactly one selection line per row, in the order of the table. A refused
    // attempt, a second selection or a changed registration order would all make the texts differ.
    std::string selections;
    for (const BuiltInCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        selections += std::string("Shader [") + c.name + "], entry 0 selected\n";
        const wsDxShader* shader = library->getShader(enName(c.name));
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->name, enName(c.name));
        EXPECT_EQ(shader->isTransparent(), c.transparent);
        ASSERT_EQ(shader->passes.size(), 1u);
        // Bound to a reference first, so that typeid gives the class of the pass object itself and
        // not that of the base class.
        const wsDxShaderPass& pass = *shader->passes[0];
        EXPECT_EQ(typeid(pass), c.pass);
        EXPECT_EQ(pass.stages, c.stages);
        EXPECT_EQ(pass.coordinateSets, c.coordinateSets);
        EXPECT_EQ(pass.components, c.components);
        EXPECT_EQ(pass.textureSlot[0], 0);
        if (c.stages == 2)
        {
            EXPECT_EQ(pass.textureSlot[1], c.secondSlot);
        }
        EXPECT_TRUE(pass.validated);
    }
    EXPECT_EQ(log.text(), selections);
    // Every pass but the three opaque and cut-out base ones is tried once.
    EXPECT_EQ(validations(), std::size(cases) - 3);
}

// The name resembles the built-in ones but is not among them. A lookup must not leave an empty
// entry behind, so the count is compared as well as the result.
TEST_F(ShaderLibrary, UnknownNameFindsNoneAndAddsNoEntry)
{
    library->registerBuiltIns();
    const std::size_t before = library->entryCount();
    EXPECT_EQ(library->getShader(enName("shader/base_env_noise")), nullptr);
    EXPECT_FALSE(library->hasEntry(enName("shader/base_env_noise")));
    EXPECT_EQ(library->entryCount(), before);
}

TEST_F(ShaderLibrary, OpaqueBasePassNeedsNoValidationButTheAlphaPassIsTriedWithItsStates)
{
    wsDxShader opaque;
    opaque.passes.push_back(std::make_shared<wsDxBasePass>(false, false));
    library->registerShader(enName("test/opaque"), opaque);
    EXPECT_EQ(validations(), 0u);
    EXPECT_NE(library->getShader(enName("test/opaque")), nullptr);

    // Optional, so that a validator that is never called leaves them empty and the comparisons
    // below fail instead of passing on a default value.
    std::optional<std::uint32_t> blendAtTrial;
    std::optional<std::uint32_t> depthWritesAtTrial;
    // Reads the device in the middle of the trial. This shows that the pass's states have reached
    // the device before it is asked to validate them; a look after registration would come too
    // late, since selection restores the defaults.
    d3dHeadlessMachine::current().validator = [&](const d3dHeadlessDevice& d, std::uint32_t& passes) {
        passes = 1;
        blendAtTrial = d.renderState(RS::AlphaBlendEnable);
        depthWritesAtTrial = d.renderState(RS::ZWriteEnable);
        return d3dError::Ok;
    };
    library->registerShader(enName("test/alpha"), alphaShader());
    // One trial has been made before any lookup, so the choice is made at registration.
    EXPECT_EQ(validations(), 1u);
    EXPECT_EQ(blendAtTrial, d3dValue::True);
    EXPECT_EQ(depthWritesAtTrial, d3dValue::False);

    // The choice is kept: later lookups try nothing.
    EXPECT_NE(library->getShader(enName("test/alpha")), nullptr);
    EXPECT_EQ(validations(), 1u);
}

// Two alternatives stand under one name and the device refuses a set number of trials. With 2
// refusals entry 0 uses up both its attempts and entry 1 is accepted at its first, which gives two
// failure lines and then the selection of entry 1.
TEST_F(ShaderLibrary, EachAlternativeGetsTwoAttempts)
{
    struct Case
    {
        const char* edge;
        int refusals;
        const char* log;
        bool found;
        // Index in order of registration; -1 when none is chosen.
        int chosenAlternative;
    };
    const Case cases[] = {
        {"accepted at once", 0, "Shader [test/pick], entry 0 selected\n", true, 0},
        {"refused once, accepted on the second attempt", 1,
         "Shader [test/pick] pass 0 failed\nShader [test/pick], entry 0 selected\n", true, 0},
        {"refused twice, the next alternative is chosen", 2,
         "Shader [test/pick] pass 0 failed\nShader [test/pick] pass 0 failed\n"
         "Shader [test/pick], entry 1 selected\n",
         true, 1},
        {"every attempt refused", 100,
         "Shader [test/pick] pass 0 failed\nShader [test/pick] pass 0 failed\n"
         "Shader [test/pick] pass 0 failed\nShader [test/pick] pass 0 failed\n",
         false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // A new library for each case, since the alternatives would otherwise pile up under the
        // same name.
        library = std::make_unique<wsDxShaderLibrary>(cache(), nullptr);
        // The first alternative fails alone; adding the second runs the choice again.
        wsDxShader first = alphaShader();
        wsDxShader second = alphaShader();
        // More refusals than the first registration can use up, so the first alternative is sure
        // to be left unselected.
        refuseNext(100);
        {
            // Takes up the failure lines of the first registration, so that they stay out of the
            // text compared below.
            enLogCapture quiet;
            library->registerShader(enName("test/pick"), first);
        }
        // Replaces the script and its count, so the refusals of the case start with the second
        // registration. The first alternative is then tried again before the second.
        refuseNext(c.refusals);
        enLogCapture log;
        library->registerShader(enName("test/pick"), second);
        const wsDxShader* chosen = library->getShader(enName("test/pick"));
        EXPECT_EQ(chosen != nullptr, c.found);
        if (chosen)
        {
            // Both alternatives have the same content, so only the identity of the shared pass
            // object tells which one was chosen.
            EXPECT_EQ(chosen->passes[0], c.chosenAlternative == 0 ? first.passes[0] : second.passes[0]);
        }
        // The log also covers the lookup. With every attempt refused it has four lines, two for
        // each alternative, so the lookup must not start another round.
        EXPECT_EQ(log.text(), c.log);
    }
}

// The three trials are pass 0 accepted, pass 1 refused and pass 1 accepted. Starting again from
// pass 0 after the refusal would take a fourth validation.
TEST_F(ShaderLibrary, LaterPassesOfAMultiPassShaderAreRetriedAlone)
{
    wsDxShader shader = alphaShader();
    shader.passes.push_back(std::make_shared<wsDxEnvPass>(true, false));
    int trial = 0;
    // Accepts the first pass, refuses the second once.
    d3dHeadlessMachine::current().validator = [&](const d3dHeadlessDevice&, std::uint32_t& passes) {
        passes = 1;
        return ++trial == 2 ? kRefused : d3dError::Ok;
    };
    const enName name("test/two");
    enLogCapture log;
    library->registerShader(name, shader);
    EXPECT_NE(library->getShader(name), nullptr);
    EXPECT_EQ(validations(), 3u);
    EXPECT_EQ(log.text(), "Shader [test/two] pass 1 failed\nShader [test/two], entry 0 selected\n");
}

// Trials apply pass states, so selection has to undo them. Otherwise the next draw would start
// from the states of whichever shader was tried last.
TEST_F(ShaderLibrary, SelectionLeavesTheCacheAtItsDefaults)
{
    library->registerBuiltIns();
    for (std::uint32_t s = 0; s < wsDxRenderStateCache::kStates; ++s)
    {
        const auto rs = static_cast<RS>(s);
        ASSERT_EQ(cache().renderStates().value(rs), wsDxRenderStateCache::defaultValue(rs)) << "render state " << s;
    }
    for (std::uint32_t stage = 0; stage < wsDxTextureStageCache::kStages; ++stage)
    {
        for (std::uint32_t s = 0; s < wsDxTextureStageCache::kStates; ++s)
        {
            const auto ts = static_cast<TS>(s);
            ASSERT_EQ(cache().textureStages().value(stage, ts), wsDxTextureStageCache::defaultValue(stage, ts))
                << "stage " << stage << " state " << s;
        }
        // Checked on both sides: a cache that forgot a texture without unbinding it on the device
        // would pass the first check alone.
        EXPECT_EQ(cache().textures().value(stage), nullptr);
        EXPECT_EQ(headless->texture(stage), nullptr);
    }
    // Two samples read from the device itself, as the loops above compare only the cache's own
    // record of the states.
    EXPECT_EQ(headless->renderState(RS::AlphaBlendEnable), wsDxRenderStateCache::defaultValue(RS::AlphaBlendEnable));
    EXPECT_EQ(headless->stageState(1, TS::ColourOp), wsDxTextureStageCache::defaultValue(1, TS::ColourOp));
}

TEST_F(ShaderLibrary, PassesSetTheirStates)
{
    struct Expect
    {
        std::uint32_t stage; // 8: a render state
        std::uint32_t state;
        std::uint32_t value;
    };
    // Direct3D 8 numbers its texture stages 0 to 7, so 8 cannot be mistaken for a stage.
    constexpr std::uint32_t R = 8;
    auto rs = [](RS s) { return static_cast<std::uint32_t>(s); };
    auto ts = [](TS s) { return static_cast<std::uint32_t>(s); };
    struct Case
    {
        const char* name;
        std::shared_ptr<wsDxShaderPass> pass;
        std::vector<Expect> expected;
    };
    // Only the states named in a row are checked. The blended environment pass keeps depth writes
    // on, while the density-absorbing particle pass turns them off.
    const Case cases[] = {
        {"base cut-out",
         std::make_shared<wsDxBasePass>(false, true),
         {{R, rs(RS::Lighting), 0},
          {R, rs(RS::ZWriteEnable), 1},
          {R, rs(RS::AlphaTestEnable), 1},
          {R, rs(RS::AlphaFunc), d3dCompare::Greater},
          {R, rs(RS::AlphaRef), 128},
          {R, rs(RS::AlphaBlendEnable), 0},
          {0, ts(TS::AddressU), d3dAddress::Wrap},
          {0, ts(TS::MipFilter), d3dFilter::Point},
          {1, ts(TS::ColourOp), d3dTextureOp::Disable}}},
        {"environment blended",
         std::make_shared<wsDxEnvPass>(true, false),
         {{R, rs(RS::AlphaBlendEnable), 1},
          {R, rs(RS::ZWriteEnable), 1},
          {1, ts(TS::ColourOp), d3dTextureOp::ModulateAlphaAddColour},
          {1, ts(TS::ColourArg1), d3dTextureArg::Current},
          {1, ts(TS::TexCoordIndex), d3dTexCoord::CameraSpaceNormal},
          {1, ts(TS::TextureTransformFlags), d3dTextureTransform::Count2},
          {1, ts(TS::MagFilter), d3dFilter::Linear}}},
        {"noise",
         std::make_shared<wsDxNoisePass>(false, false),
         {{1, ts(TS::ColourOp), d3dTextureOp::Modulate2x}, {1, ts(TS::TexCoordIndex), 1}}},
        {"water",
         std::make_shared<wsDxWaterPass>(true),
         {{0, ts(TS::AlphaOp), d3dTextureOp::SelectArg2},
          {1, ts(TS::ColourOp), d3dTextureOp::Add},
          {1, ts(TS::AlphaOp), d3dTextureOp::SelectArg1},
          {R, rs(RS::AlphaBlendEnable), 1}}},
        {"particle absorbing density",
         std::make_shared<wsDxParticlePass>(wsDxParticlePass::DensityAbsorb),
         {{R, rs(RS::ZWriteEnable), 0},
          {R, rs(RS::SrcBlend), d3dBlend::Zero},
          {R, rs(RS::DestBlend), d3dBlend::InvSrcColour},
          {0, ts(TS::AddressV), d3dAddress::Clamp}}},
        {"particle solid",
         std::make_shared<wsDxParticlePass>(wsDxParticlePass::Solid),
         {{R, rs(RS::ZWriteEnable), 1}, {R, rs(RS::AlphaBlendEnable), 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Back to the defaults, so that a state left by the previous pass cannot satisfy this
        // one's expectations.
        cache().reset();
        c.pass->apply(cache());
        for (const Expect& e : c.expected)
        {
            // The values are read from the device, so a pass that changed only the cache's record
            // would fail.
            SCOPED_TRACE(testing::Message() << "stage " << e.stage << " state " << e.state);
            if (e.stage == R)
                EXPECT_EQ(headless->renderState(static_cast<RS>(e.state)), e.value);
            else
                EXPECT_EQ(headless->stageState(e.stage, static_cast<TS>(e.state)), e.value);
        }
    }
    cache().reset();
    wsDxEnvPass(false, false).apply(cache());
    // Maps a camera-space normal from -1..1 to texture coordinates 0..1. Direct3D multiplies row
    // vectors, so the offset stands in row 3: for x the result is x * 0.5 + 0.5, which turns -1
    // into 0, 0 into 0.5 and 1 into 1.
    const d3dMatrix& map = cache().transforms().value(d3dTransform::Texture1);
    EXPECT_EQ(map.m[0][0], 0.5f);
    EXPECT_EQ(map.m[3][0], 0.5f);
    EXPECT_EQ(map.m[3][1], 0.5f);
    EXPECT_EQ(map.m[2][2], 1.0f);
}
} // namespace
