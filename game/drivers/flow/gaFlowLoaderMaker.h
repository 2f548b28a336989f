#pragma once

#include "framework/flow/wsFlowLoaderMaker.h"

// Makes the computer drivers' flow loader (enFlowLoader) for set-up, which
// installs it in the flow-data service slot; program/Korlan.cpp installs this
// maker in wsSubsystems.
class gaFlowLoaderMaker : public wsFlowLoaderMaker
{
public:
    std::unique_ptr<enFlowDataService> make() override;
};
