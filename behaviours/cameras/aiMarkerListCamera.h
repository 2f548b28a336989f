#pragma once

#include "behaviours/cameras/aiMarkerCameraBase.h"

#include <memory>

// A camera that stands at the marker of a list nearest its car and looks at
// it, cutting (no blended frames) each time the nearest marker changes.
class aiMarkerListCamera : public aiMarkerCameraBase
{
public:
    static constexpr const char* kClassName = "aiMarkerListCamera";
    static constexpr std::int32_t kCutSteps = 2;

    aiMarkerListCamera();

    std::unique_ptr<enAI> create() const override;

private:
    geF3v place(const enMarkerList& list, const geF3v& carPosition) override;

    geF3v m_previousMarker;
};
