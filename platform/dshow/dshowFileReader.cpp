/*
 * Keeps the installed reader in one atomic pointer, null until set, swapped whole.
 */
#include "platform/dshow/dshowFileReader.h"

#include <atomic>

namespace
{
std::atomic<dshowFileReader*> s_reader{nullptr};
} // namespace

void dshowSetFileReader(dshowFileReader* reader)
{
    s_reader.store(reader);
}

dshowFileReader* dshowCurrentFileReader()
{
    return s_reader.load();
}
