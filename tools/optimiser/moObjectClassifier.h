#pragma once
// Decides which parts of a source model become object nodes, the units the
// compiled model culls by sphere and sorts by depth: meshes below "$object"
// and "$2d", the children of "$singleobject". Gives every object its bounding
// sphere and warns of objects nested in objects (left as they are).

#include "resources/source/moModel.h"

class moObjectClassifier
{
public:
    void run(moModel& root);

    // Takes the node out of its parent into a new object appended to that parent.
    static void wrap(moNode& node, bool intrasort);
    static void computeSphere(const moModel& root, moObject& object);

private:
    static void warnNested(moModel& root);
};
