#pragma once
// Something the drivetrain splits torque over by its grip: a wheel or an
// axle. The value is a grip limit in newtons (grip coefficient × tyre load).

class gaGripSource
{
public:
    virtual ~gaGripSource() = default;
    virtual float value() const = 0; // N
};
