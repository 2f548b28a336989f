/*
 * Turns key presses into a pair number and a face number, 0 or 1, which steer the log and the
 * camera. The derived class owns the lists and hands out corners through pairFace. aimCamera and
 * draw pass the selection on unchecked, relying on update to call them only when there are pairs.
 */
#include "collision/devtools/gaBSPPairTester.h"

#include "core/services/enKeyboard.h"
#include "core/text/enLog.h"

namespace
{
constexpr const char* kBSPPairTesterKeyList[] = {
    "keys are:\n",
    "a - cam zoom out\n",
    "s - cam zoom in\n",
    "q - rotate cam\n",
    "w - rotate cam\n",
    "z - increment intersecting pair group\n",
    "x - decrement intersecting pair\n",
    "1 - look at face 1 in current pair\n",
    "2 - look at face 2 in current pair\n",
};

constexpr geF4v kFirstFaceColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr geF4v kSecondFaceColour{0.0f, 0.0f, 1.0f, 1.0f};
}

gaBSPPairTester::gaBSPPairTester(const char* className) : gaBSPTester(className, false)
{
}

std::span<const char* const> gaBSPPairTester::keyList() const
{
    return kBSPPairTesterKeyList;
}

bool gaBSPPairTester::readSelectionKeys(enKeyboard& keyboard)
{
    const std::int32_t count = pairCount();
    // With no pairs there is nothing to look at, and nothing is said.
    if (count <= 0)
        return false;
    bool acted = stepSelection(keyboard, 'z', 'x', count, m_currentPair);
    // A new pair starts at its first face. The 1 and 2 keys are read afterwards, so z and 2
    // together end on the new pair's second face.
    if (acted)
        m_faceOfPair = 0;
    if (keyboard.isCharPressed('1'))
    {
        m_faceOfPair = 0;
        acted = true;
    }
    if (keyboard.isCharPressed('2'))
    {
        m_faceOfPair = 1;
        acted = true;
    }
    if (acted)
    {
        logPrintf("You are looking at face pair %d \n", m_currentPair);
        logPairDetail(m_currentPair);
        logPrintf("You are looking at face %d of the current face pair \n", m_faceOfPair + 1);
        logPrintf("\n");
    }
    return acted;
}

void gaBSPPairTester::aimCamera()
{
    geF3v p0;
    geF3v p1;
    geF3v p2;
    pairFace(m_currentPair, m_faceOfPair, p0, p1, p2);
    orbitFace(p0, p1, p2);
}

void gaBSPPairTester::draw() const
{
    geF3v p0;
    geF3v p1;
    geF3v p2;
    // Both faces are drawn whichever one is selected; m_faceOfPair moves only the camera.
    pairFace(m_currentPair, 0, p0, p1, p2);
    drawOutlinedTriangle(p0, p1, p2, kFirstFaceColour);
    pairFace(m_currentPair, 1, p0, p1, p2);
    drawOutlinedTriangle(p0, p1, p2, kSecondFaceColour);
}
