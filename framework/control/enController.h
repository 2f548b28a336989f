#pragma once

#include "framework/control/enControllerHandler.h"

#include <memory>
#include <vector>

// The meeting point of whoever produces control input for something (the
// input handlers, computer drivers) and whoever reads it each step. Every
// controller joins one global list at construction, in creation order, and
// leaves it when destroyed; the input manager walks the list each step and
// gives each controller its handler on first sight. Main thread only.
class enController
{
public:
    enum Kind
    {
        kCar = 0,
        kGameKeys = 1,
        kMenu = 2
    };

    enController(int index, int kind);
    virtual ~enController();

    enController(const enController&) = delete;
    enController& operator=(const enController&) = delete;

    // Every live controller, oldest first.
    static const std::vector<enController*>& list();

    int getIndex() const { return m_index; }
    int getKind() const { return m_kind; }
    enControllerHandler* getHandler() const { return m_handler.get(); }
    void setHandler(std::unique_ptr<enControllerHandler> handler) { m_handler = std::move(handler); }

private:
    static std::vector<enController*>& entries();

    int m_index; // the car or player index; -1 for none
    int m_kind;
    std::unique_ptr<enControllerHandler> m_handler;
};
