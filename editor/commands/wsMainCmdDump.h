// Debug commands 40 and 61: the input manager (variant 4) or the name
// manager (variant 2) to the log; other variants do nothing.
#pragma once

#include "framework/debug/wsMainCmd.h"

class wsMainCmdDump : public wsMainCmd
{
public:
    static constexpr const char* kClassName = "wsMainCmdDump";
    static constexpr int kNames = 2;
    static constexpr int kInput = 4;

    explicit wsMainCmdDump(int variant) : wsMainCmd(kClassName), m_variant(variant) {}
    bool run() override;

private:
    int m_variant;
};
