/*
 * Ramps a value linearly: setInput fixes target and direction, then advance steps current until it
 * lands on the target.
 */
#include "editor/cursor/wsRampedValue.h"

void wsRampedValue::setInput(float newInput)
{
    input = newInput;
    // With low -10, high 10 and input 0.5 this is -10 + 0.75 * 20 = 5.
    target = low + (input + 1.0f) * 0.5f * (high - low);
    direction = current < target ? 1 : (current > target ? -1 : 0);
}

void wsRampedValue::advance(float seconds)
{
    if (direction > 0)
    {
        current += seconds * riseRate;
        if (current >= target)
        {
            current = target;
            direction = 0;
        }
    }
    else if (direction < 0)
    {
        current -= seconds * fallRate;
        if (current <= target)
        {
            current = target;
            direction = 0;
        }
    }
}
