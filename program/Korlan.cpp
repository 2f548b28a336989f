// Korlan: the game program.
#include "core/enLog.h"
#include "core/enStderrWriter.h"

int main()
{
    enStderrWriter stderrSink;
    enLog::setSink(&stderrSink);
    logPrintf("Korlan: started\n");
    enLog::setSink(nullptr);
    return 0;
}
