// The main window's debug command objects, made by class name and variant.
#pragma once

#include "framework/debug/wsMainCmd.h"

#include <memory>

class wsWindow;

class wsDebugCommands
{
public:
    // Null for a class name that names no command. owner: the players'
    // dialogs' owner (null: none).
    static std::unique_ptr<wsMainCmd> make(const char* className, int variant, const wsWindow* owner);
};
