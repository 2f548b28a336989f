/*
 * Describes the tabbed particle record dialog as data and turns that data into Win32 dialog
 * templates. One table lists the pages in tab order, and for each field its label, its control ids
 * and, outside the model controls, the record member it edits. The same table gives the layout and
 * the link between controls and record, so the two cannot drift apart. registerAll builds a child
 * template for each page plus the frame with the buttons, and must run before a dialog is created
 * from these resource numbers.
 */
#include "editor/particle/wsParticleDialogResources.h"

#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Types.h"

namespace wsParticleDialogResources
{
namespace
{

using R = enParticleRecord;
using win32::ControlTemplate;
using win32::DialogTemplate;
namespace button = win32::buttonStyle;
namespace cls = win32::controlClass;

// Shared by all labels, so a label cannot be looked up by its id.
constexpr std::uint32_t kNoId = 0xFFFF;
constexpr std::uint32_t kTab = win32::dialogStyle::tabStop;
// Automatic scrolling lets a number longer than the narrow box be typed.
constexpr std::uint32_t kEdit = win32::style::border | win32::editStyle::autoHScroll | kTab;
// A list of this style takes no typed text: a value can be chosen only if it has an entry.
constexpr std::uint32_t kList = win32::comboStyle::dropDownList | win32::style::vScroll | kTab;

// Page layout, in dialog units: two columns of rows, labels left of their controls.
constexpr int kPageWidth = 280;
// A full column ends at 6 + 7 * 15 = 111, inside the page height.
constexpr int kPageHeight = 120;
// Two columns of 7 hold at most 14 fields. A 15th would give column 2, past the end of kColumnX;
// the longest page has 10.
constexpr int kRowsPerColumn = 7;
constexpr int kRowHeight = 15;
constexpr int kTop = 6;
// A list in the first column ends at 4 + 58 + 76 = 138, just before the second; one in the second
// ends at 276 of 280.
constexpr std::array<int, 2> kColumnX{4, 142};
constexpr int kLabelWidth = 56;
constexpr int kControlOffset = 58;
constexpr int kNumberWidth = 40;
constexpr int kComponentWidth = 24;
// Component width plus a gap of 2.
constexpr int kComponentStep = 26;
constexpr int kListWidth = 76;
// The height of a drop-down list counts its opened part, so this is not the height of the closed
// box.
constexpr int kListDrop = 70;
constexpr int kCheckWidth = 120;
constexpr int kRadioWidth = 36;
constexpr int kFieldHeight = 12;

Field number(int id, const char* label, float R::*member)
{
    Field f;
    f.kind = FieldKind::Number;
    f.ids = {id, 0, 0};
    f.label = label;
    f.number = member;
    return f;
}

// Differs from number by a flag alone; the control built for it is the same.
Field positiveNumber(int id, const char* label, float R::*member)
{
    Field f = number(id, label, member);
    f.positive = true;
    return f;
}

// The ids stand in x, y, z order of the member, which need not be rising: the initial direction
// uses 1144 for x, 1142 for y and 1143 for z. Sorting them would swap components.
Field vector(std::array<int, 3> ids, const char* label, geF3v R::*member)
{
    Field f;
    f.kind = FieldKind::Vector;
    f.ids = ids;
    f.label = label;
    f.vector = member;
    return f;
}

Field check(int id, const char* label, bool R::*member)
{
    Field f;
    f.kind = FieldKind::Check;
    f.ids = {id, 0, 0};
    f.label = label;
    f.flag = member;
    return f;
}

Field classList(int id, const char* label, enName R::*member)
{
    Field f;
    f.kind = FieldKind::ClassList;
    f.ids = {id, 0, 0};
    f.label = label;
    f.name = member;
    return f;
}

// Sets no member pointer, because these controls do not map to one member each: the primitive list
// stands for the model name or the texture name, depending on the radios. The radios take a second
// id for "Texture".
Field modelControl(FieldKind kind, int id, const char* label)
{
    Field f;
    f.kind = kind;
    f.ids = {id, kind == FieldKind::Radios ? kTextureRadio : 0, 0};
    f.label = label;
    return f;
}

// The position of a page is its tab number, so moving one changes what code that selects tabs by
// number will reach. The number after the title is the resource under which its template is
// registered.
std::array<Page, kPageCount> makePages()
{
    // Ids are unique within a page but not between pages: 1097 is "Inherit" on Intensity and the
    // check box on Rotation, 1177 is "Distribute" on Spawn and "Ratt" on Vortex. Look up a field
    // on its own page.
    return {{
        {"Model",
         1016,
         {modelControl(FieldKind::Radios, kModelRadio, "Primitive Type:"),
          modelControl(FieldKind::ModelPage, kPrimitiveList, "Primitive:"),
          modelControl(FieldKind::ModelPage, kRenderModeList, "Render Mode:"),
          modelControl(FieldKind::ModelPage, kVisualTypeList, "Visual Type:"),
          check(kFaceCamera, "Face Camera:", &R::faceCamera)}},
        {"Physical Properties",
         1091,
         {vector({1089, 1090, 1091}, "Local Gravity:", &R::localGravity), number(1085, "Mass:", &R::mass),
          number(1087, "Friction:", &R::friction)}},
        {"Intensity",
         1018,
         {number(1096, "Initial:", &R::intensityInitial), number(1097, "Inherit:", &R::intensityInherit),
          number(1098, "Initial Turb:", &R::intensityInitialTurb),
          number(1100, "Inherit Turb:", &R::intensityInheritTurb), number(1101, "Clamp:", &R::intensityClamp),
          number(1102, "Scale:", &R::intensityScale), number(1103, "Base:", &R::intensityBase),
          number(1104, "Order:", &R::intensityOrder), number(1105, "Entropy:", &R::intensityEntropy)}},
        {"Size",
         1019,
         {positiveNumber(1106, "Initial:", &R::sizeInitial), number(1107, "Inherit:", &R::sizeInherit),
          number(1108, "Initial Turb:", &R::sizeInitialTurb), number(1109, "Inherit Turb:", &R::sizeInheritTurb),
          positiveNumber(1110, "Clamp:", &R::sizeClamp), positiveNumber(1111, "Scale:", &R::sizeScale),
          number(1112, "Base:", &R::sizeBase), number(1113, "Order:", &R::sizeOrder),
          number(1114, "Entropy:", &R::sizeEntropy)}},
        {"Speed",
         1020,
         {number(1115, "Initial:", &R::speedInitial), number(1116, "Inherit:", &R::speedInherit),
          number(1117, "Initial Turb:", &R::speedInitialTurb), number(1118, "Inherit Turb:", &R::speedInheritTurb)}},
        {"Direction",
         1021,
         {vector({1144, 1142, 1143}, "Initial Direction:", &R::directionInitial),
          number(1125, "Inherit:", &R::directionInherit), number(1126, "Initial Turb:", &R::directionInitialTurb),
          number(1127, "Inherit Turb:", &R::directionInheritTurb), number(1128, "Turb:", &R::directionTurb),
          number(1129, "Noise P:", &R::directionNoiseP), number(1130, "Noise:", &R::directionNoise)}},
        {"Rotation",
         1022,
         {check(1097, "Rotation:", &R::rotationEnabled), number(1131, "Initial:", &R::rotationInitial),
          number(1098, "Inherit:", &R::rotationInherit), number(1099, "Initial Turb:", &R::rotationInitialTurb),
          number(1132, "Inherit Turb:", &R::rotationInheritTurb), number(1133, "Offset:", &R::rotationOffset),
          number(1134, "Offset Turb:", &R::rotationOffsetTurb), number(1135, "Scale:", &R::rotationScale),
          number(1136, "Decay:", &R::rotationDecay)}},
        {"Spawn",
         1023,
         {check(1177, "Distribute:", &R::spawnDistribute), number(1163, "Offset:", &R::spawnOffset),
          number(1164, "Offset Dir Inherit:", &R::spawnOffsetDirInherit),
          number(1165, "Offset Turb:", &R::spawnOffsetTurb), number(1166, "Offset Dir Turb:", &R::spawnOffsetDirTurb),
          number(1167, "Sleep Min:", &R::spawnSleepMin), number(1168, "Sleep Max:", &R::spawnSleepMax),
          number(1169, "Sleep Turb:", &R::spawnSleepTurb), number(1170, "Sleep Decay:", &R::spawnSleepDecay)}},
        {"Vortex",
         1024,
         {check(1099, "Vortex:", &R::vortexEnable), vector({1183, 1181, 1182}, "Axis:", &R::vortexAxis),
          number(1176, "Pull:", &R::vortexPull), number(1177, "Ratt:", &R::vortexRatt),
          number(1178, "Latt:", &R::vortexLatt)}},
        {"Impact Plane",
         1025,
         {check(1095, "Impact Plane:", &R::impactPlaneEnable),
          vector({1190, 1188, 1189}, "Plane Normal:", &R::impactPlaneNormal),
          number(1184, "Distance:", &R::impactPlaneDistance)}},
        {"Birth/Death",
         1026,
         {number(1172, "Decay P:", &R::birthDecayP), number(1173, "Size Death P:", &R::birthSizeDeathP),
          number(1174, "Intensity Death P:", &R::birthIntensityDeathP),
          number(1175, "Spawn Death P:", &R::birthSpawnDeathP), number(1179, "Spawn Rand P:", &R::birthSpawnRandomP),
          number(1185, "Spawn Min:", &R::birthSpawnMin), number(1186, "Spawn Max:", &R::birthSpawnMax),
          number(1191, "Spawn Ratio:", &R::birthSpawnRatio),
          classList(1086, "Spawn Class Name 1:", &R::birthSpawnClassName1),
          classList(1093, "Spawn Class Name 2:", &R::birthSpawnClassName2)}},
    }};
}

// Takes a size but stores edges: x 180 with width 50 gives a right edge of 230.
ControlTemplate at(std::uint32_t id, const char* className, std::uint32_t style, const char* text, int x, int y,
                   int width, int height)
{
    return {id, className, style, text, {x, y, x + width, y + height}};
}

DialogTemplate pageTemplate(const Page& page)
{
    DialogTemplate t;
    // A child window without frame or caption, so that it can sit inside the dialog.
    t.style = win32::style::child | win32::style::visible;
    t.width = kPageWidth;
    t.height = kPageHeight;
    int row = 0;
    for (const Field& field : page.fields)
    {
        // Fields fill the first column downwards, then the second. The tenth field has row 9:
        // column 9 / 7 = 1 gives x 142, and 9 % 7 = 2 gives y 6 + 2 * 15 = 36.
        const int x = kColumnX[static_cast<std::size_t>(row / kRowsPerColumn)];
        const int y = kTop + (row % kRowsPerColumn) * kRowHeight;
        const int controlX = x + kControlOffset;
        const auto id = [&](int i) { return static_cast<std::uint32_t>(field.ids[static_cast<std::size_t>(i)]); };
        // Counted before the check box branch leaves the loop early; otherwise the next field
        // would land on top of the check box.
        ++row;
        // A check box carries its own text, so it gets no separate label and spans the label's
        // place too.
        if (field.kind == FieldKind::Check)
        {
            t.controls.push_back(at(id(0), cls::button, button::autoCheckBox | kTab, field.label, x, y, kCheckWidth,
                                    kFieldHeight));
            continue;
        }
        // The label is 8 high beside a 12 high field; 2 down centres it.
        t.controls.push_back(
            at(kNoId, cls::staticText, win32::staticStyle::right, field.label, x, y + 2, kLabelWidth - 2, 8));
        switch (field.kind)
        {
        case FieldKind::Number:
            t.controls.push_back(at(id(0), cls::edit, kEdit, "", controlX, y, kNumberWidth, kFieldHeight));
            break;
        case FieldKind::Vector:
            // The boxes start at offsets 0, 26 and 52; the last ends at 76, as wide as a list.
            for (int i = 0; i < 3; ++i)
                t.controls.push_back(
                    at(id(i), cls::edit, kEdit, "", controlX + i * kComponentStep, y, kComponentWidth, kFieldHeight));
            break;
        case FieldKind::Radios:
            // The group style starts the radio group and the second button goes without it, so
            // that choosing one clears the other. Tab stops at the first; the arrow keys move
            // between them.
            t.controls.push_back(at(id(0), cls::button, button::autoRadioButton | win32::dialogStyle::group | kTab,
                                    "Model", controlX, y, kRadioWidth, kFieldHeight));
            t.controls.push_back(at(id(1), cls::button, button::autoRadioButton, "Texture", controlX + kRadioWidth + 2,
                                    y, kRadioWidth + 4, kFieldHeight));
            break;
        case FieldKind::ClassList:
        case FieldKind::ModelPage:
            // The template holds no entries; whoever opens the page must fill the list.
            t.controls.push_back(at(id(0), cls::comboBox, kList, "", controlX, y, kListWidth, kListDrop));
            break;
        // Not reached, since check boxes left the loop body above.
        case FieldKind::Check:
            break;
        }
    }
    return t;
}

DialogTemplate frameTemplate()
{
    DialogTemplate t;
    t.caption = "Edit Particle Record";
    t.width = 296;
    t.height = 182;
    // The standard ids matter: Windows turns Escape into the Cancel command, and Enter presses the
    // default button.
    t.controls = {
        at(win32::idOk, cls::button, button::defaultPushButton | kTab, "OK", 180, 164, 50, 14),
        at(win32::idCancel, cls::button, button::pushButton | kTab, "Cancel", 236, 164, 50, 14),
    };
    return t;
}

} // namespace

// Built on the first call and kept until the program ends, so references to pages and fields stay
// valid.
const std::array<Page, kPageCount>& pages()
{
    static const std::array<Page, kPageCount> table = makePages();
    return table;
}

void registerAll()
{
    win32::registerDialogTemplate(kEditParticleRecord, frameTemplate());
    for (const Page& page : pages())
        win32::registerDialogTemplate(page.resource, pageTemplate(page));
}

} // namespace wsParticleDialogResources
