#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"
#include "framework/entities/enAI.h"

#include <cstdint>

class enCamera;

// The base of the behaviours that place or adjust one view camera of the
// camera set: the record is chosen by an index, the update is skipped while
// an editor window is open, and orientations are written in the camera's
// form (a look-at frame with its side and view rows negated). O(1).
class aiCamera : public enAI
{
public:
    static constexpr const char* kEditorsOpenKey = "Editing/EditorsOpen";

    explicit aiCamera(const char* className);

    // The record this camera writes; none for an index outside the set, so
    // a bad index from data or an owner writes nothing.
    enCamera* getRecord() const;

    std::int32_t cameraIndex = 0; // [0, 3]

protected:
    // True while the editors own the cameras.
    bool editorsOpen() const;
    // Writes the camera-form look-at into the record, when there is one.
    void writeLookAt(const geF3v& eye, const geF3v& target, const geF3v& up = geF3v::unitY) const;

private:
    enName m_editorsOpenKey;
};

// The look-at frame of buildLookAtMatrix44 with rows 0 and 2 negated: the
// camera looks along -row 2.
geF44m cameraLookAt(const geF3v& eye, const geF3v& target, const geF3v& up = geF3v::unitY);
// Where a camera matrix looks: -row 2.
geF3v viewDirection(const geF44m& camera);
