/*
 * Carries the program from its arguments to its exit status. The arguments are stored before
 * instance() makes the application, so set-up can already read them.
 */
#include "framework/app/wsEntryPoint.h"

#include "core/text/enCommandLine.h"
#include "core/text/enLog.h"
#include "framework/app/wsApplication.h"
#include "framework/app/wsCommandLineSplit.h"
#include "framework/app/wsThread.h"
#include "platform/win32/QuitRequest.h"

int wsEntryPoint::run(int argc, const char* const* argv)
{
    if (argc > 1)
        wsCommandLineSplit::addArguments(argc - 1, argv + 1, enCommandLine::instance());
    // Ctrl-C and a termination signal end the game through its own shut-down.
    win32::installQuitRequestHandler();
    return runApplication(wsApplication::instance());
}

int wsEntryPoint::runApplication(wsApplication& application)
{
    // Stays the result when setup fails; run and shutdown are then skipped.
    int status = kExitStartFailed;
    if (application.setup())
    {
        application.run();
        application.shutdown();
        status = application.loadFailed() ? kExitLoadFailed : kExitRan;
    }
    // Reached after a failed set-up too, so no worker outlives either path.
    wsThread::stopAll();
    return status;
}
