/*
 * Gives the sink interface's virtual destructor its one out-of-line definition.
 */
#include "core/text/enWriter.h"

enWriter::~enWriter() = default;
