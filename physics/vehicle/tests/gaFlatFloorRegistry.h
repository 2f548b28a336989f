#pragma once
// A flat ground for the vehicle tests and the benchmark: every wheel ray
// meets the plane y = height from above, when it crosses it; nothing else
// collides.

#include "core/collision/enCollisionRegistry.h"
#include "core/collision/enSegmentProbe.h"

#include <vector>

class gaFlatFloorRegistry : public enCollisionRegistry
{
public:
    void querySegments(std::vector<enSegmentProbe>& probes, enEntity*) override
    {
        for (enSegmentProbe& p : probes)
        {
            p.hit = p.start.y >= height && p.end.y <= height && p.start.y != p.end.y;
            if (!p.hit)
                continue;
            const float t = (p.start.y - height) / (p.start.y - p.end.y);
            p.hitPoint = p.start + (p.end - p.start) * t;
            p.hitPoint.y = height;
            p.hitNormal = {0.0f, 1.0f, 0.0f};
        }
    }

    float height = 0.0f;
};
