/*
 * Reports the absence and returns null, which callers must handle.
 */
#include "framework/flow/wsFlowLoaderMaker.h"

std::unique_ptr<enFlowDataService> wsFlowLoaderMaker::make()
{
    m_absent.report("enFlowLoader: absent - no flow data\n");
    return nullptr;
}
