/*
 * Checks the shader name that a mesh node puts together from its layer flags, its transparency and
 * alpha test, and two options held in the broker. Each case first writes the options, then fills a
 * fresh node and compares the name it returns. The broker is one shared instance, so it is emptied
 * around each test and again whenever options are set.
 */
#include "render/model/wsDxNodeProcessor.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/broker/enBroker.h"

namespace
{
using P = wsDxNodeProcessor;

struct Options
{
    // An empty value leaves the option undefined in the broker, which is a different case from an
    // option set to 0.
    std::optional<int> reflections;
    std::optional<int> detail;
};

class NodeProcessor : public ::testing::Test
{
protected:
    void SetUp() override { enBroker::instance().clear(); }
    void TearDown() override { enBroker::instance().clear(); }

    static void setOptions(const Options& options)
    {
        enBroker& broker = enBroker::instance();
        // Clearing first keeps an option of the previous case from standing in for one this case
        // leaves undefined.
        broker.clear();
        if (options.reflections)
            broker.setInt(enName("DirectX/Options/Reflections"), *options.reflections);
        if (options.detail)
            broker.setInt(enName("DirectX/Options/DetailPasses"), *options.detail);
    }
};

TEST_F(NodeProcessor, ShaderNameFollowsTheMaterialAndTheOptions)
{
    struct Case
    {
        const char* edge;
        std::uint32_t flags;
        bool transparent;
        bool alphaTest;
        Options options;
        const char* name;
    };
    const Options on{1, 1};
    // Parts follow a fixed order: base, env, noise, water, then one ending. The ending needs
    // transparency: with alpha test too it is _alphatest, without it _alpha, and alpha test alone
    // adds nothing. The reflection part needs an option above zero, so undefined, 0 and -3 all
    // drop it, while water appears with no options defined.
    const Case cases[] = {
        {"base texture only", P::kFirstLayer, false, false, on, "shader/base"},
        {"vertex colours alone count as base", P::kVertexColours, false, false, on, "shader/base"},
        {"base and vertex colours add base once", P::kFirstLayer | P::kVertexColours, false, false, on,
         "shader/base"},
        {"reflection with the option on", P::kFirstLayer | P::kSecondLayer, true, false, on, "shader/base_env_alpha"},
        {"reflection with the option undefined", P::kFirstLayer | P::kSecondLayer, false, false, {}, "shader/base"},
        {"reflection with the option 0", P::kFirstLayer | P::kSecondLayer, false, false, {0, 1}, "shader/base"},
        {"reflection with the option negative", P::kFirstLayer | P::kSecondLayer, false, false, {-3, 1},
         "shader/base"},
        {"detail with the option off, cut out", P::kFirstLayer | P::kThirdLayer, true, true, {1, 0},
         "shader/base_alphatest"},
        {"detail with the option on", P::kFirstLayer | P::kThirdLayer, true, false, on, "shader/base_noise_alpha"},
        {"alpha test without transparency is opaque", P::kFirstLayer, false, true, on, "shader/base"},
        {"water", P::kFirstLayer | P::kWater, false, false, {}, "shader/base_water"},
        {"water without base", P::kWater, false, false, {}, "shader/water"},
        {"every layer", P::kFirstLayer | P::kSecondLayer | P::kThirdLayer | P::kWater, false, false, on,
         "shader/base_env_noise_water"},
        {"no layers", 0, false, false, on, "shader/"},
        {"no layers, transparent", 0, true, false, on, "shader/alpha"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        setOptions(c.options);
        P mesh;
        mesh.flags = c.flags;
        mesh.transparent = c.transparent;
        mesh.alphaTest = c.alphaTest;
        EXPECT_EQ(mesh.shaderName(), c.name);
    }
}

TEST_F(NodeProcessor, OptionsAreReadEachTime)
{
    // One node is asked twice and only the broker changes in between, so a name kept from the
    // first call would fail the second check.
    P mesh;
    mesh.flags = P::kFirstLayer | P::kSecondLayer;
    setOptions({1, {}});
    EXPECT_EQ(mesh.shaderName(), "shader/base_env");
    setOptions({0, {}});
    EXPECT_EQ(mesh.shaderName(), "shader/base");
}
} // namespace
