/*
 * Sizes one problem, clearing x and b but not a.
 */
#include "physics/contacts/gaContactProblem.h"

void gaContactProblem::reset(std::size_t n)
{
    x.assign(n, 0.0f);
    b.assign(n, 0.0f);
    a.reshape(n);
}
