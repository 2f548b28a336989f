// The templates of the broker editor's two dialogs: "Edit Broker Value" and
// "Edit Broker Branch Properties". Their other controls are made at run time.
#pragma once

namespace wsBrokerDialogResources
{
inline constexpr int kEditBrokerValue = 1001;
inline constexpr int kEditBrokerBranch = 1098;

// Control ids the two dialogs share.
inline constexpr int kOk = 1198;
inline constexpr int kCancel = 1199;
inline constexpr int kEditXml = 3;
inline constexpr int kSaveWithGame = 1180;
inline constexpr int kSaveWithPlayerState = 1181;
inline constexpr int kSaveWithOptions = 1182;

// Registers both (again: a second call replaces them with the same).
void registerAll();
} // namespace wsBrokerDialogResources
