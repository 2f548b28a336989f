#pragma once
// "$switch(name)": a dummy whose children carry "$case(n)" tags numbered 1
// to their count becomes a switch of that name with one case node per child.
// A node that does not fit is logged and left as it is.

#include "resources/source/moModel.h"

class moSwitchTag
{
public:
    void run(moModel& root);

private:
    void convert(moNode& node);
};
