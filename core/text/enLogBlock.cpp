/*
 * Braces stand at the outer indent level, the lines between them one deeper.
 */
#include "core/text/enLogBlock.h"

#include "core/text/enLog.h"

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
