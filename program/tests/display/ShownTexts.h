#pragma once
// The texts the game means to show this step: every run of a demo font in
// a visible 2D part drawn on the screen, with where its first glyph's frame
// lies on the 640 x 480 screen (y down), its dot size and how opaque it is.
// A display test looks for each in the picture at its place.
#include <cmath>
#include <string>
#include <vector>

#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "demo/media/KorlanDemoMedia.h"

struct ShownText
{
    std::string entity;
    std::string text;
    float x = 0.0f, y = 0.0f; // the first glyph frame's top left
    int dot = 0;
    float alpha = 1.0f;
};

// Each live entity with a visible 2D part drawn on the screen.
template <class Visit>
void forEachShownPart(Visit visit)
{
    enEntityManager& entities = enEntityManager::instance();
    for (int priority = enEntity::kHighestPriority; priority >= enEntity::kLowestPriority; --priority)
    {
        const enEntityLink& head = entities.getTickList(priority);
        for (enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
        {
            const enEntity& entity = *link->getOwner();
            const en2d* part = entity.get2d();
            if (!entity.isKilled() && part != nullptr && (part->flags & en2d::kVisible) != 0 &&
                part->drawMode != en2d::kDrawIn3d)
                visit(entity, *part);
        }
    }
}

inline std::vector<ShownText> shownTexts()
{
    constexpr float kScreenHeight = 480.0f;
    std::vector<ShownText> texts;
    forEachShownPart([&](const enEntity& entity, const en2d& shownPart) {
        const en2d* part = &shownPart;
        const float scale = part->matrix.m[0][0];
        const geF3v at = part->matrix.position();
        float penX = 0.0f, penY = 0.0f;
        for (const en2dRun& run : part->getRuns())
        {
            const char* bank = run.imageBank.getText();
            const int fontDot = bank != nullptr ? KorlanDemoGlyphs::fontDot(bank) : 0;
            if (!run.follows)
            {
                penX = run.position.x;
                penY = run.position.y;
            }
            std::string text;
            for (const std::uint16_t code : run.codes)
                text += static_cast<char>(code);
            const float startX = penX;
            penX += static_cast<float>(run.codes.size() * KorlanDemoGlyphs::kFrameDots[0] * fontDot);
            const float dot = static_cast<float>(fontDot) * scale;
            if (fontDot == 0 || text.empty() || std::fabs(dot - std::round(dot)) > 0.01f)
                continue;
            ShownText shown;
            const char* name = entity.getName().getText();
            shown.entity = name != nullptr ? name : "";
            shown.text = text;
            shown.x = at.x + startX * scale;
            shown.y = kScreenHeight - (at.y + penY * scale);
            shown.dot = static_cast<int>(std::round(dot));
            shown.alpha = part->colour.w * run.colour.w;
            texts.push_back(shown);
        }
    });
    return texts;
}
