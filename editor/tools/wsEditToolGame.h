// The tool tree's root node "Game", with "Entities" under it.
#pragma once

#include "editor/tools/wsEditToolNode.h"

class wsEditToolGame : public wsEditToolNode
{
public:
    static constexpr const char* kClassName = "Game";

    wsEditToolGame() : wsEditToolNode(enName(kClassName)) {}

    std::unique_ptr<wsEditTool> create() const override { return std::make_unique<wsEditToolGame>(); }
    std::string getText() const override { return kClassName; }

protected:
    void fillChildren() override;
};
