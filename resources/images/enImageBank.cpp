/*
 * Rebuilds the renderer's data from the bank's current map and frames.
 */
#include "resources/images/enImageBank.h"

const enImageBankData& enImageBank::makeData()
{
    // Frees the earlier data, so references to it end here.
    m_data = std::make_unique<enImageBankData>();
    for (const auto& [key, frame] : map)
        m_data->mapCode(static_cast<std::uint16_t>(key), static_cast<std::uint16_t>(frame));
    for (const enImageFrameList& frame : frames)
        m_data->addFrame(frame);
    return *m_data;
}
