#include "framework/control/enController.h"

#include <algorithm>

enController::enController(int index, int kind) : m_index(index), m_kind(kind)
{
    entries().push_back(this);
}

enController::~enController()
{
    std::vector<enController*>& all = entries();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // The handler may still refer to this controller: it goes while we are whole.
    m_handler.reset();
}

const std::vector<enController*>& enController::list()
{
    return entries();
}

std::vector<enController*>& enController::entries()
{
    // Never destroyed: controllers of static owners may outlive it otherwise.
    static std::vector<enController*>* all = new std::vector<enController*>;
    return *all;
}
