// Debug command 88: BuildData over the graphics folder, loading every model,
// texture and image bank through the resource manager so that their caches
// are built. The counts of the last run stay for the whole run.
#pragma once

#include "editor/commands/wsBuildData.h"
#include "framework/debug/wsMainCmd.h"

class wsMainCmdBuildData : public wsMainCmd
{
public:
    static constexpr const char* kClassName = "wsMainCmdBuildData";
    static constexpr const char* kName = "?";

    wsMainCmdBuildData() : wsMainCmd(kName) {}
    bool run() override;

    static const wsBuildDataCounts& lastCounts() { return builder().counts(); }

private:
    static wsBuildData& builder();
};
