// The "Edit Particle Record" dialog's templates: the frame with OK and Cancel,
// and its eleven pages, one per group of the record. The page table is the
// one description of each page: its tab text, resource, controls and the
// record field each control shows, so the templates and the dialog agree.
#pragma once

#include "core/geometry/geF3v.h"
#include "core/text/enName.h"
#include "framework/effects/enParticleRecord.h"

#include <array>
#include <vector>

namespace wsParticleDialogResources
{

inline constexpr int kEditParticleRecord = 1027;
inline constexpr int kPageCount = 11;

// The Model page's own controls.
inline constexpr int kModelRadio = 1195;
inline constexpr int kTextureRadio = 1196;
inline constexpr int kPrimitiveList = 1084;
inline constexpr int kRenderModeList = 1085;
inline constexpr int kVisualTypeList = 1086;
inline constexpr int kFaceCamera = 1096;

enum class FieldKind
{
    Number,     // one edit, a float field
    Vector,     // three edits: x, y, z
    Check,      // a check box, a bool field
    ClassList,  // a drop-down of the table's record names, a name field
    ModelPage,  // one of the Model page's own controls (the dialog handles them itself)
    Radios,     // the Model page's "Model" and "Texture" radio buttons
};

struct Field
{
    FieldKind kind = FieldKind::Number;
    std::array<int, 3> ids{};
    const char* label = "";
    float enParticleRecord::*number = nullptr;
    geF3v enParticleRecord::*vector = nullptr;
    bool enParticleRecord::*flag = nullptr;
    enName enParticleRecord::*name = nullptr;
    bool positive = false; // a size or scale: above zero only
};

struct Page
{
    const char* tab;
    int resource;
    std::vector<Field> fields;
};

const std::array<Page, kPageCount>& pages();

// Registers the frame and every page (again: a second call replaces them with the same).
void registerAll();

} // namespace wsParticleDialogResources
