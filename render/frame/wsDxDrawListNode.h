#pragma once

#include <cstdint>

#include "core/text/enName.h"

class wsDxModelInstance;

// What the draw list needs of a shader mesh node of a compiled model: its
// shader's name and whether it blends, its first texture handle for the sort
// key, and drawing one of its passes for a model instance. Mesh drawing
// derives its nodes from it.
class wsDxDrawListNode
{
public:
    virtual ~wsDxDrawListNode() = default;

    virtual bool isBlended() const = 0;
    virtual enName shaderName() const = 0;
    virtual std::uint32_t firstTexture() const = 0;
    virtual void drawPass(wsDxModelInstance* instance, int pass) = 0;
};
