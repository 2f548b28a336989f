/*
 * Holds just the writer's destructor, which does nothing of its own.
 */
#include "core/enWriter.h"

enWriter::~enWriter() = default;
