#pragma once

#include "core/text/enName.h"

#include <cstdint>

// The displayed texts and font names that UI behaviours show by number: a
// seam that the race game fills with its localised texts. Until one is
// installed every text is empty, and the first request logs that once.
class enUILocalTexts
{
public:
    virtual ~enUILocalTexts() = default;

    virtual const char* text(std::int32_t id) = 0;
    virtual const char* textVariant(std::int32_t id, std::int32_t variant) = 0;
    virtual const char* fontName(std::int32_t fontId) = 0;

    // Text id's text as an image bank's resource name: the fonts of the
    // labels are named by text id.
    enName textAsBank(std::int32_t id);

    // The installed texts, or the absent ones.
    static enUILocalTexts& get();
    // Null puts the absent ones back. The caller keeps ownership.
    static void install(enUILocalTexts* texts);
};
