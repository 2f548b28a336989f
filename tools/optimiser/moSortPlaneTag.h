#pragma once
// "$sortplane": a two-triangle mesh with a "$side(plus)" and a "$side(minus)"
// child becomes a sort plane through its first triangle, the plus side its
// first child. A node that does not fit is logged and left as it is.

#include "resources/source/moModel.h"

class moSortPlaneTag
{
public:
    void run(moModel& root);

private:
    // False (logged) when the node cannot become a sort plane.
    bool convert(moNode& node);

    moModel* m_root = nullptr; // for one run
};
