// Debug commands 56 to 58: a line hit-test scene of a teapot and two
// pyramids in an emptied world. The variant is kept but not used.
#pragma once

#include "framework/debug/wsMainCmd.h"

class wsMainCmdHitTestLine : public wsMainCmd
{
public:
    static constexpr const char* kClassName = "wsMainCmdHitTestLine";
    static constexpr const char* kTarget = "Pelmar/Test/Teapot";
    static constexpr const char* kPyramid = "Pelmar/Test/Pyramid";
    static constexpr const char* kBehaviourName = "wsMainCmdHitTestLine::myAI";

    explicit wsMainCmdHitTestLine(int variant) : wsMainCmd(kClassName), m_variant(variant) {}
    bool run() override;
    int getVariant() const { return m_variant; }

private:
    int m_variant;
};
