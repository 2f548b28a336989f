// Debug commands 13, 26, 27 and 62: self-tests of engine pieces that show
// their results in the log - the log's indentation (variant 1), names (4),
// the integer-set map (5), and a material's counted texture (6).
#pragma once

#include "framework/debug/wsMainCmd.h"

class teViewModel : public wsMainCmd
{
public:
    static constexpr const char* kClassName = "teViewModel";
    enum Variant
    {
        kIndentation = 1,
        kNames = 4,
        kIntegerSetMap = 5,
        kMaterials = 6,
    };

    explicit teViewModel(int variant) : wsMainCmd(kClassName), m_variant(variant) {}
    bool run() override;

private:
    static void indentation();
    static void names();
    static void integerSetMap();
    static void materials();

    int m_variant;
};
