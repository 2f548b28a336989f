#pragma once
// One alternative of a named shader: its passes in order, the name it is
// registered under (also its identity in the state cache) and whether what
// it draws is sorted back to front after the opaque items. Copies share the
// passes, so a pass validated through one copy is validated for all.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/enName.h"
#include "render/shaders/wsDxShaderPass.h"

struct wsDxShader
{
    static constexpr std::uint32_t kTransparent = 1;

    std::vector<std::shared_ptr<wsDxShaderPass>> passes;
    enName name;
    std::uint32_t flags = 0;

    bool isTransparent() const { return (flags & kTransparent) != 0; }
};
