#pragma once
// Helpers that only the resource managers use.
#include "core/enName.h"

// The name's text for paths and log lines; empty for an id outside the table.
inline const char* nameText(enName name)
{
    const char* text = name.getText();
    return text ? text : "";
}
