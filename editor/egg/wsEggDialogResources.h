// The templates of the egg dialogs: "Edit EGG properties" with its three
// pages and "Edit Multiple EGG properties", with the ids of their controls.
#pragma once

namespace wsEggDialogResources
{
inline constexpr int kEditMultipleEggs = 1009;
inline constexpr int kEditEgg = 1010;
inline constexpr int kEn3dPage = 1093;
inline constexpr int kEn2dPage = 1094;
inline constexpr int kEggPage = 1096;

// Controls, by the ids the dialogs ask for.
inline constexpr int kPositionX = 1060; // 1061 y, 1062 z
inline constexpr int kPitch = 1063;
inline constexpr int kYaw = 1064;
inline constexpr int kRoll = 1065;
inline constexpr int kFreezable = 1066;
inline constexpr int kZBuffered = 1067;
inline constexpr int kDraw2d = 1068;
inline constexpr int kVisible = 1069;
inline constexpr int kInterpolated = 1070;
inline constexpr int kSlotLabel = 1071;  // 1071 to 1074, slots 0 to 3
inline constexpr int kGlobal2d = 1071;   // the en2d page's own use of the id
inline constexpr int kSlotEdit = 1075;   // 1075 to 1078
inline constexpr int kSlotCombo = 1079;  // 1079 to 1082
inline constexpr int kModelCombo = 1083; // the image combo box on the en2d page
inline constexpr int kHitable = 1084;
inline constexpr int kDrawPriority = 1085;
inline constexpr int kTickPriority = 1086;
inline constexpr int kImageNumber = 1190;
inline constexpr int kImageList = 1191; // ".gxp"
inline constexpr int kImageBank = 1192; // ".gxb"
inline constexpr int kUseEn2d = 1193;
inline constexpr int kEggGroup = 1194;

// Registers the five templates (again: a second call replaces them with the same).
void registerAll();
} // namespace wsEggDialogResources
