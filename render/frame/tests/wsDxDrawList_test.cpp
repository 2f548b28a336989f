/*
 * Checks how the draw list orders mesh passes and derives the numbers it sorts by. Fake nodes log
 * their name and pass, so the order of a flush can be read back as text. Depth and model counter
 * are state of the list and must be set before the addMeshes calls they should affect. The static
 * key functions are also called directly; a smaller key is drawn earlier.
 */
#include "render/frame/wsDxDrawList.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/graphics/enCamera.h"
#include "render/frame/wsDxDrawListNode.h"

namespace
{
// A mesh node that writes its name and pass to a shared log when drawn.
class Node : public wsDxDrawListNode
{
public:
    Node(std::vector<std::string>& log, std::string name, bool blended, std::int32_t shader, std::uint32_t texture)
        : m_log(log), m_name(std::move(name)), m_blended(blended), m_shader(shader), m_texture(texture)
    {
    }
    bool isBlended() const override { return m_blended; }
    enName shaderName() const override { return enName::fromId(m_shader); }
    std::uint32_t firstTexture() const override { return m_texture; }
    void drawPass(wsDxModelInstance*, int pass) override { m_log.push_back(m_name + ":" + std::to_string(pass)); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_blended;
    std::int32_t m_shader;
    std::uint32_t m_texture;
};

// A camera at (0, 0, 10) looking along -z.
enCamera cameraAtTen()
{
    enCamera camera;
    camera.current.setPosition({0.0f, 0.0f, 10.0f});
    return camera;
}

wsDxModelBounds sphere(float z, float radius)
{
    wsDxModelBounds bounds;
    bounds.centre = {0.0f, 0.0f, z};
    bounds.radius = radius;
    return bounds;
}

TEST(wsDxDrawList, OpaqueFirstByPassShaderAndTextureThenBlendedByPassOrderAndDepth)
{
    std::vector<std::string> log;
    wsDxDrawList list;
    const enCamera camera = cameraAtTen();

    Node glassNear(log, "glassNear", true, 0xFFFF, 0xFFFF); // big shader and texture ids
    Node glassFar(log, "glassFar", true, 1, 1);
    Node smokeLater(log, "smokeLater", true, 2, 2);
    Node rockB(log, "rockB", false, 7, 3);
    Node rockA(log, "rockA", false, 7, 2);
    Node grass(log, "grass", false, 5, 9);

    // The depth set here stays in the list and is taken by the following addMeshes calls: 10 of
    // 100 gives 0.1, and the next two give 0.9 and 0.95.
    list.setItemDepth(camera, sphere(0.0f, 0.0f), 100.0f); // 10 in front
    list.addMeshes(nullptr, &glassNear, 2);
    list.setItemDepth(camera, sphere(-80.0f, 0.0f), 100.0f); // 90 in front
    list.addMeshes(nullptr, &glassFar, 1);
    list.setModelCounter(1);
    list.setItemDepth(camera, sphere(-85.0f, 0.0f), 100.0f); // farthest, but a later order number
    list.addMeshes(nullptr, &smokeLater, 1);
    list.addMeshes(nullptr, &rockB, 2);
    list.addMeshes(nullptr, &rockA, 1);
    list.addMeshes(nullptr, &grass, 1);
    // Entries are counted per pass, not per node: rockB 2, rockA 1 and grass 1 make 4 opaque;
    // glassNear 2, glassFar 1 and smokeLater 1 make 4 blended.
    EXPECT_EQ(list.opaqueCount(), 4u);
    EXPECT_EQ(list.blendedCount(), 4u);

    list.flush();
    // smokeLater has the greatest depth, 0.95, but its model counter 1 puts it behind both glasses
    // in pass 0, which have counter 0. glassNear's second pass comes last because the pass
    // outranks both.
    const std::vector<std::string> expected = {
        "grass:0", "rockA:0", "rockB:0", "rockB:1",               // pass 0 by shader, texture; then pass 1
        "glassFar:0", "glassNear:0", "smokeLater:0", "glassNear:1", // pass, order, back to front
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(list.opaqueCount(), 0u);
    EXPECT_EQ(list.blendedCount(), 0u);

    log.clear();
    list.flush();
    EXPECT_TRUE(log.empty()) << "a flush empties both lists";
}

TEST(wsDxDrawList, BlendedKeyKeepsDepthApartFromShaderAndTexture)
{
    // The depth decides between equal pass and order whatever the ids.
    for (std::uint32_t id : {0u, 0xFFu, 0xFFFFu, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(id);
        const auto shader = static_cast<std::int32_t>(id);
        // A greater depth gives a smaller key, so 0.6 sorts before 0.5 and far meshes are drawn
        // first. The ids sit below the depth: even 0xFFFFFFFF must not carry into it.
        EXPECT_LT(wsDxDrawList::blendedKey(0, 0, shader, 0.6f, id), wsDxDrawList::blendedKey(0, 0, 0, 0.5f, 0));
        EXPECT_GT(wsDxDrawList::blendedKey(0, 0, shader, 0.4f, id), wsDxDrawList::blendedKey(0, 0, 0, 0.5f, 0));
        EXPECT_LT(wsDxDrawList::blendedKey(0, 0, shader, 0.0f, id), wsDxDrawList::blendedKey(0, 1, 0, 1.0f, 0));
        EXPECT_LT(wsDxDrawList::blendedKey(0, 0x7FFF, shader, 0.0f, id), wsDxDrawList::blendedKey(1, 0, 0, 1.0f, 0));
    }
    // A NaN depth sorts as the far end; infinities as the ends they point to.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(wsDxDrawList::blendedKey(0, 0, 3, nan, 4), wsDxDrawList::blendedKey(0, 0, 3, 1.0f, 4));
    EXPECT_EQ(wsDxDrawList::blendedKey(0, 0, 3, inf, 4), wsDxDrawList::blendedKey(0, 0, 3, 1.0f, 4));
    EXPECT_EQ(wsDxDrawList::blendedKey(0, 0, 3, -inf, 4), wsDxDrawList::blendedKey(0, 0, 3, 0.0f, 4));
    // The order number is capped.
    EXPECT_EQ(wsDxDrawList::blendedKey(0, 0x9000, 3, 0.5f, 4), wsDxDrawList::blendedKey(0, 0x7FFF, 3, 0.5f, 4));
    // In the upper half the pass starts at bit 29 and the order number at bit 0. Depth 1.0 adds
    // nothing there, since the farthest depth has the smallest key part.
    EXPECT_EQ(wsDxDrawList::blendedKey(3, 5, 0, 1.0f, 0) >> 32, (3ull << 29) | 5u);

    // Each field is cut to its width: pass 9 keeps its low three bits, 1; shader 0x2001 its low
    // 13, 1; texture 0x12345 its low 16, 0x2345.
    EXPECT_EQ(wsDxDrawList::opaqueKey(9, 0x2001, 0x12345), (1ull << 29) | (1ull << 16) | 0x2345u);
}

TEST(wsDxDrawList, EqualKeysKeepTheirOrderAndTheCounterCountsBlendedModels)
{
    std::vector<std::string> log;
    wsDxDrawList list;
    Node first(log, "first", false, 1, 1);
    Node second(log, "second", false, 1, 1);
    list.addMeshes(nullptr, &first, 1);
    // Both nodes share pass, shader and texture, so their keys are equal and the flush has to keep
    // the order of adding.
    list.addMeshes(nullptr, &second, 1);
    list.flush();
    EXPECT_EQ(log, (std::vector<std::string>{"first:0", "second:0"}));

    Node glass(log, "glass", true, 1, 1);
    list.addMeshes(nullptr, &glass, 3);
    EXPECT_EQ(list.modelCounter(), 0) << "not counting";
    list.setCounting(true);
    // One call with three passes raises the counter by 1, not by 3.
    list.addMeshes(nullptr, &glass, 3);
    list.addMeshes(nullptr, &first, 1);
    EXPECT_EQ(list.modelCounter(), 1) << "one per blended node, none for opaque ones";
}

TEST(wsDxDrawList, DepthKeyRunsFromTheCameraToTheFarDistance)
{
    struct Case
    {
        const char* name;
        float z;
        float radius;
        float far;
        float key;
    };
    // The key is (distance along the view + radius) / far, clamped to 0 to 1. With the camera at z
    // = 10, z = -35 and radius 5 give (45 + 5) / 100 = 0.5; z = 20 and radius 1 give -10 + 1 = -9,
    // so 0; z = 9.995 gives 0.005 / 0.01 = 0.5.
    const Case cases[] = {
        {"centred at the far distance", -90.0f, 0.0f, 100.0f, 1.0f},
        {"beyond it, clamped", -200.0f, 0.0f, 100.0f, 1.0f},
        {"behind the camera", 20.0f, 1.0f, 100.0f, 0.0f},
        {"half way, radius added", -35.0f, 5.0f, 100.0f, 0.5f},
        {"far below 0.01 counts as 0.01", 9.995f, 0.0f, 0.0f, 0.5f},
        {"a NaN radius is at the far end", -35.0f, std::numeric_limits<float>::quiet_NaN(), 100.0f, 1.0f},
        {"a NaN far distance puts it at the far end", -35.0f, 5.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    wsDxDrawList list;
    const enCamera camera = cameraAtTen();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list.setItemDepth(camera, sphere(c.z, c.radius), c.far);
        EXPECT_NEAR(list.depthKey(), c.key, 1e-3f);
        EXPECT_EQ(list.bounds().centre.z, c.z);
    }
}
} // namespace
