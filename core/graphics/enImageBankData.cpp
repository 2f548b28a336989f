/*
 * Keeps a bank's frames in a growing list and resolves character codes to them through a separate
 * map. Codes may be mapped before their frames are added, because findFrame checks the index at
 * each look-up. Text measuring goes through the same look-up, one byte at a time.
 */
#include "core/graphics/enImageBankData.h"

#include <algorithm>
#include <limits>

int enImageBankData::addFrame(std::int32_t width, std::int32_t height)
{
    m_frames.push_back({{width, height}, {}});
    return static_cast<int>(m_frames.size()) - 1;
}

int enImageBankData::addFrame(const enImageFrameList& glyph)
{
    m_frames.push_back({{glyph.width(), glyph.height()}, glyph});
    return static_cast<int>(m_frames.size()) - 1;
}

const enImageBankData::Frame* enImageBankData::findFrame(std::uint16_t code) const
{
    const auto found = m_codes.find(code);
    // A code mapped past the frame list (bad bank data) counts as missing.
    if (found == m_codes.end() || found->second >= m_frames.size())
        return nullptr;
    // Points into the vector, so a later addFrame may leave it dangling.
    return &m_frames[found->second];
}

void enImageBankData::measureText(const char* text, std::int32_t& width, std::int32_t& height) const
{
    width = 0;
    height = 0;
    if (text == nullptr)
        return;
    // Summed wide: a few glyphs of a bad bank pass the int limit.
    std::int64_t sum = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        // Passing through unsigned char keeps byte 0xE9 at code 233; a signed char would be
        // extended to 65513.
        const Frame* frame = findFrame(static_cast<std::uint16_t>(static_cast<unsigned char>(*c)));
        if (frame == nullptr)
            continue;
        sum += frame->size.width;
        height = std::max(height, frame->size.height);
    }
    width = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max()));
}
