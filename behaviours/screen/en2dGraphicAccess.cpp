/*
 * UI code reaches an entity's sprite here: each operation asks partOf for the 2D part, which turns
 * a null entity and a missing part into the same null, and then works on that part directly.
 * Positions are read from and written to the translation row of the part's matrix. The object
 * holds no data, so the calls need no order among themselves.
 */
#include "behaviours/screen/en2dGraphicAccess.h"

#include "core/graphics/enImageBankData.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

namespace
{
en2d* partOf(const enEntity* entity)
{
    return entity ? entity->get2d() : nullptr;
}
}

en2dGraphicAccess& en2dGraphicAccess::instance()
{
    static en2dGraphicAccess* access = new en2dGraphicAccess();
    return *access;
}

bool en2dGraphicAccess::hasGraphic(const enEntity* entity) const
{
    return partOf(entity) != nullptr;
}

void en2dGraphicAccess::getPosition(const enEntity* entity, float& x, float& y) const
{
    if (en2d* part = partOf(entity))
    {
        x = part->matrix.m[3][0];
        y = part->matrix.m[3][1];
    }
}

void en2dGraphicAccess::setPosition(enEntity* entity, float x, float y) const
{
    if (en2d* part = partOf(entity))
    {
        part->matrix.m[3][0] = x;
        part->matrix.m[3][1] = y;
        part->matrix.m[3][3] = 1.0f;
    }
}

void en2dGraphicAccess::setColour(enEntity* entity, float red, float green, float blue, float alpha) const
{
    if (en2d* part = partOf(entity))
    {
        part->colour = geF4v{red, green, blue, alpha};
        part->raiseAppearanceRevision();
    }
}

void en2dGraphicAccess::setVisible(enEntity* entity, bool visible) const
{
    // The bit operations give an int, hence the cast back; bits other than kVisible keep their
    // value.
    if (en2d* part = partOf(entity))
        part->flags = static_cast<std::uint8_t>(visible ? part->flags | en2d::kVisible : part->flags & ~en2d::kVisible);
}

void en2dGraphicAccess::measureText(const enEntity* entity, const char* text, std::int32_t& width,
    std::int32_t& height) const
{
    // Zeroed first, so that a missing part or bank still leaves a defined size.
    width = 0;
    height = 0;
    en2d* part = partOf(entity);
    const enImageBankData* bank = part ? part->getImageBankData() : nullptr;
    if (bank)
        bank->measureText(text, width, height);
}

void en2dGraphicAccess::frameSize(const enEntity* entity, std::int32_t frame, std::int32_t& width,
    std::int32_t& height) const
{
    width = 0;
    height = 0;
    en2d* part = partOf(entity);
    const enImageBankData* bank = part ? part->getImageBankData() : nullptr;
    // The sign is tested before the cast, which would turn -1 into a huge unsigned index.
    if (!bank || frame < 0 || static_cast<std::size_t>(frame) >= bank->frameCount())
        return;
    width = bank->frame(static_cast<std::size_t>(frame)).size.width;
    height = bank->frame(static_cast<std::size_t>(frame)).size.height;
}
