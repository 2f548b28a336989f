#pragma once
// A compiled switch: of its case children, draws those whose number is the
// current entity's state for this switch (1 without an entity, without
// switch states, or for the state -1).

#include "render/model/wsDxNode.h"

#include <cstdint>

class wsDxSwitchNode : public wsDxNode
{
public:
    static constexpr std::int32_t kDefaultState = 1;

    explicit wsDxSwitchNode(std::int32_t index = -1) : switchIndex(index) {}

    std::unique_ptr<wsDxNode> create() const override { return std::make_unique<wsDxSwitchNode>(switchIndex); }
    wsDxSwitchNode* asSwitch() override { return this; }
    void draw(wsDxHardware& context) override;

    std::int32_t switchIndex;
};
