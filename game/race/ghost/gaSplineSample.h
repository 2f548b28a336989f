#pragma once

#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"

#include <array>

// One pose of a ghost car: its 4x4 transform (values 0 to 15, row-major,
// rows 0 to 2 the axes, row 3 the position), the steering value (16), and per
// wheel (0, 1 front, 2, 3 rear; the even ones on the negative side) the
// suspension offset (17 + k) and the spin value (21 + k).
struct gaSplineSample
{
    static constexpr int kValueCount = 25;
    static constexpr int kSteering = 16;
    static constexpr int kSuspension = 17;
    static constexpr int kSpin = 21;
    static constexpr int kWheelCount = 4;

    std::array<float, kValueCount> values{};

    // Element-wise, leaving the transform rows' fourth components alone.
    void scale(float factor);
    void add(const gaSplineSample& other);

    geF44m transform() const;
    void setTransform(const geF44m& transform);
    geF3v row(int i) const { return {values[i * 4], values[i * 4 + 1], values[i * 4 + 2]}; }
    geF3v position() const { return row(3); }
    // The transform rows' fourth components become 0, 0, 0, 1.
    void setFourthColumn();
    float steering() const { return values[kSteering]; }
    float suspension(int wheel) const { return values[kSuspension + wheel]; }
    float spin(int wheel) const { return values[kSpin + wheel]; }

    static bool isFourthComponent(int index) { return index < 16 && index % 4 == 3; }
};
