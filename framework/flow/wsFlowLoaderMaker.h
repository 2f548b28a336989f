#pragma once

#include "framework/app/wsAbsentNotice.h"
#include "framework/flow/enFlowDataService.h"

#include <memory>

// Makes the flow-data loader that set-up installs: the computer drivers'
// loader lives above the framework, so set-up asks for it here. This base is
// the absent maker: it makes none, and the slot stays empty.
class wsFlowLoaderMaker
{
public:
    virtual ~wsFlowLoaderMaker() = default;

    virtual std::unique_ptr<enFlowDataService> make();

private:
    wsAbsentNotice m_absent;
};
