#pragma once
// The started root with a resource holder of hand-made compiled models and
// textures, and a camera: what drawing compiled models in a frame needs.
// wsDxQuadModel makes a model of four-cornered surfaces, one per material
// given, each a mesh node under one group, built into its draw tree by the
// root's mesh builder (the root must be started).
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/graphics/enCamera.h"
#include "core/graphics/enImage.h"
#include "core/graphics/enImageBankData.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/model/wsDxGroupNode.h"
#include "render/frame/wsDxHardware.h"
#include "render/model/wsDxMesh.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxModelNodeRef.h"
#include "render/model/wsDxNodeProcessor.h"
#include "render/frame/wsDxResources.h"
#include "render/buffers/wsDxTexture.h"

class wsDxSceneResources final : public wsDxResources
{
public:
    wsDxModel* getModel(enName name) override
    {
        const auto found = models.find(name.getId());
        return found == models.end() ? nullptr : found->second;
    }
    const enImageBankData* getImageBank(enName name) override
    {
        const auto found = banks.find(name.getId());
        return found == banks.end() ? nullptr : found->second;
    }
    wsDxTexture* getTexture(std::uint32_t handle) override
    {
        const auto found = textures.find(handle);
        return found == textures.end() ? nullptr : found->second.get();
    }
    // The pin is the name's id.
    std::uint32_t pinModel(enName name) override
    {
        ++pins[name.getId()];
        return static_cast<std::uint32_t>(name.getId());
    }
    void unpinModel(std::uint32_t pin) override { --pins[static_cast<std::int32_t>(pin)]; }
    void preloadEntities() override {}
    void loadSceneHints(enName) override {}
    void flush() override {}

    // A device texture of the image (0xAARRGGBB, row 0 on top; 2 by 2 of
    // zero for none) under handle.
    void addTexture(std::uint32_t handle, std::unique_ptr<enImage> image = nullptr)
    {
        auto texture = std::make_unique<wsDxTexture>();
        if (!image)
            image = std::make_unique<enImage>(2, 2);
        texture->create(std::move(image), false);
        textures[handle] = std::move(texture);
    }

    std::map<std::int32_t, wsDxModel*> models;
    std::map<std::uint32_t, std::unique_ptr<wsDxTexture>> textures;
    std::map<std::int32_t, const enImageBankData*> banks; // not owned
    std::map<std::int32_t, int> pins;
};

struct wsDxSurfaceMaterial
{
    std::uint32_t flags = wsDxNodeProcessor::kFirstLayer;
    std::uint32_t texture = 0;
    bool transparent = false;
    // Drawn as the triangles 0 1 2 and 0 2 3.
    std::array<geF3v, 4> corners = {geF3v(0.0f, 0.0f, -5.0f), geF3v(1.0f, 0.0f, -5.0f), geF3v(0.0f, 1.0f, -5.0f),
                                    geF3v(1.0f, 1.0f, -5.0f)};
    std::array<geF2v, 4> uv = {};
};

inline std::unique_ptr<wsDxModel> wsDxQuadModel(const std::vector<wsDxSurfaceMaterial>& materials)
{
    auto model = std::make_unique<wsDxModel>();
    model->mesh = std::make_unique<wsDxMesh>();
    wsDxMesh& mesh = *model->mesh;
    mesh.root = std::make_unique<wsDxGroupNode>();
    mesh.textureSets.resize(1);
    for (const wsDxSurfaceMaterial& material : materials)
    {
        auto surface = std::make_unique<wsDxNodeProcessor>();
        surface->firstVertex = mesh.vertexCount();
        surface->firstIndex = static_cast<std::int32_t>(mesh.indices.size());
        surface->indexCount = 6;
        surface->flags = material.flags;
        surface->textures[0] = material.texture;
        surface->transparent = material.transparent;
        for (int i = 0; i < 4; ++i)
        {
            mesh.positions.push_back(material.corners[static_cast<std::size_t>(i)]);
            mesh.textureSets[0].push_back(material.uv[static_cast<std::size_t>(i)]);
        }
        for (const std::uint16_t index : {0, 1, 2, 0, 2, 3})
            mesh.indices.push_back(index);
        mesh.root->appendChild(std::move(surface));
    }
    model->prepareDrawTree();
    return model;
}

class wsDxModelSceneFixture : public wsDxGraphicsFixture
{
protected:
    void SetUp() override
    {
        wsDxGraphicsFixture::SetUp();
        previousMaker = wsDxResources::installMaker([] { return std::make_unique<wsDxSceneResources>(); });
        root().remakeResources();
        resources = static_cast<wsDxSceneResources*>(root().resources());
        camera.viewportWidth = 640;
        camera.viewportHeight = 480;
    }

    void TearDown() override
    {
        enEntityManager::instance().clear(); // instances unpin while the holder lives
        models.clear();
        wsDxGraphicsFixture::TearDown();
        wsDxResources::installMaker(previousMaker);
        root().remakeResources();
    }

    wsDxHardware& renderer() { return *root().renderer(); }

    wsDxModel& quadModel(const char* name, const std::vector<wsDxSurfaceMaterial>& materials)
    {
        std::unique_ptr<wsDxModel> model = wsDxQuadModel(materials);
        wsDxModel& made = *model;
        resources->models[enName(name).getId()] = &made;
        models.push_back(std::move(model));
        return made;
    }

    // An entity whose 3D part names the model; the entity manager owns it.
    static enEntity* entityShowing(const char* model)
    {
        auto* entity = new enEntity();
        entity->get3d().setModelName(enName(model));
        return entity;
    }

    // One frame of one view drawing the entities in order.
    void frame(const std::vector<enEntity*>& entities, float factor = 1.0f)
    {
        renderer().beginFrame(factor);
        renderer().beginView();
        renderer().setCamera(&camera);
        renderer().applyView();
        for (enEntity* entity : entities)
            renderer().drawEntity(entity, true);
        renderer().endView();
        renderer().endFrame();
    }

    // The recorded draws of indexed triangles, as texts.
    std::vector<std::string> indexedDraws() const
    {
        std::vector<std::string> draws;
        for (const d3dCall& call : const_cast<wsDxModelSceneFixture*>(this)->device()->calls())
            if (call.op == d3dCallOp::DrawIndexedPrimitive)
                draws.push_back(call.text());
        return draws;
    }

    wsDxResources::Maker previousMaker;
    wsDxSceneResources* resources = nullptr;
    std::vector<std::unique_ptr<wsDxModel>> models;
    enCamera camera;
};
