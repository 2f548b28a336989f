#pragma once
// The part the pollutant and intersection testers share: a list of face
// pairs stepped through with z and x, a face of the pair chosen with 1 and
// 2, the camera on that face and the pair drawn red and blue.

#include "collision/devtools/gaBSPTester.h"

#include <cstdint>

class gaBSPPairTester : public gaBSPTester
{
public:
    std::int32_t getCurrentPair() const { return m_currentPair; }
    std::int32_t getFaceOfPair() const { return m_faceOfPair; }

protected:
    explicit gaBSPPairTester(const char* className);

    virtual std::int32_t pairCount() const = 0;
    // Corners of face f (0 or 1) of pair p.
    virtual void pairFace(std::int32_t pair, std::int32_t face, geF3v& p0, geF3v& p1, geF3v& p2) const = 0;
    // Logged between the pair and face lines of a selection; nothing here.
    virtual void logPairDetail(std::int32_t) const {}

    std::span<const char* const> keyList() const override;
    bool hasResults() const override { return pairCount() > 0; }
    bool readSelectionKeys(enKeyboard& keyboard) override;
    void aimCamera() override;
    void draw() const override;

private:
    std::int32_t m_currentPair = 0;
    std::int32_t m_faceOfPair = 0;
};
