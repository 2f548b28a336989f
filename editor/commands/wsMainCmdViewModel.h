// Debug command 60: the model viewer. A model chosen in its dialog under the
// graphics folder is shown alone in an emptied world, animated slowly, with
// camera 0 orbiting it.
#pragma once

#include "editor/commands/wsMediaFileChoice.h"
#include "framework/debug/wsMainCmd.h"

class wsMainCmdViewModel : public wsMainCmd
{
public:
    static constexpr const char* kClassName = "wsMainCmdViewModel";
    static constexpr float kAnimationSpeed = 0.05f; // 1.0 is normal speed
    static constexpr float kDefaultRadius = 5.0f;   // for a model without bounds

    // Null owner: the dialog has none.
    explicit wsMainCmdViewModel(const wsWindow* owner);
    bool run() override;

    // The viewer's dialog, for the whole run.
    static wsMediaFileChoice& choice();

private:
    const wsWindow* m_owner;
};
