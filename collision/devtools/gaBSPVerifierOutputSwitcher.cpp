/*
 * Reads the number keys afresh on each update and holds the result for the verifier to fetch.
 */
#include "collision/devtools/gaBSPVerifierOutputSwitcher.h"

#include "core/services/enInputDevices.h"

gaBSPVerifierOutputSwitcher::gaBSPVerifierOutputSwitcher()
    : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaBSPVerifierOutputSwitcher::create() const
{
    return std::make_unique<gaBSPVerifierOutputSwitcher>();
}

void gaBSPVerifierOutputSwitcher::update(enEntity&)
{
    enKeyboard& keys = enInputDevices::instance().getKeyboard();
    // Clearing first drops the last choice; the loop then stops at the lowest pressed digit.
    m_selection = -1;
    for (int map = 0; map < kMapCount && m_selection < 0; ++map)
        if (keys.isCharPressed(static_cast<char>('0' + map)))
            m_selection = map;
}
