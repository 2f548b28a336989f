#pragma once
// For fuzz targets: the seeds helper (platform/files/fuzz/fuzzSeeds.h), kept
// below every library so that the launcher's targets use it too.
#include "platform/files/fuzz/fuzzSeeds.h"
