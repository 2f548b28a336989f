#pragma once
// One texture layer of a source-model material: two flags and the texture's
// file name ("Null" when none).

#include <string>

struct moMaterialLayer
{
    bool flagA = false; // has alpha
    bool flagB = false; // uses alpha
    bool noise = false; // detail texture; no source format sets it
    std::string textureName = "Null";
};
