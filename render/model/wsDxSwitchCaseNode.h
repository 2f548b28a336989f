#pragma once
// One case of a compiled switch: drawn, children in order, while the
// entity's state for the switch equals its number.

#include "render/model/wsDxNode.h"

#include <cstdint>

class wsDxSwitchCaseNode : public wsDxNode
{
public:
    explicit wsDxSwitchCaseNode(std::int32_t number = -1) : caseNumber(number) {}

    std::unique_ptr<wsDxNode> create() const override { return std::make_unique<wsDxSwitchCaseNode>(caseNumber); }
    wsDxSwitchCaseNode* asSwitchCase() override { return this; }

    std::int32_t caseNumber;
};
