#pragma once

#include "behaviours/cameras/aiMarkerCameraBase.h"

#include <memory>

// A camera that slides along a marker path, staying at the point of the
// path nearest its car and looking at it.
class aiTrackLineCamera : public aiMarkerCameraBase
{
public:
    static constexpr const char* kClassName = "aiTrackLineCamera";

    aiTrackLineCamera();

    std::unique_ptr<enAI> create() const override;

private:
    geF3v place(const enMarkerList& list, const geF3v& carPosition) override;
};
