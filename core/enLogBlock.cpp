/*
 * Logs an opening brace and raises the indent; destruction lowers it before logging the closing
 * brace.
 */
#include "core/enLogBlock.h"

#include "core/enLog.h"

enLogBlock::enLogBlock()
{
    logPrintf("{\n");
    ++enLog::indent;
}

enLogBlock::~enLogBlock()
{
    --enLog::indent;
    logPrintf("}\n");
}
