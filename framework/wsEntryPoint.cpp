/*
 * Hands the arguments to the command line store, then takes the application through set-up, run
 * and shut-down; threads are stopped even when set-up fails.
 */
#include "framework/wsEntryPoint.h"

#include "core/enCommandLine.h"
#include "core/enLog.h"
#include "framework/wsApplication.h"
#include "framework/wsCommandLineSplit.h"
#include "framework/wsThread.h"
#include "platform/win32/QuitRequest.h"

int wsEntryPoint::run(int argc, const char* const* argv)
{
    // The first argument is the program itself and is left out.
    if (argc > 1)
        wsCommandLineSplit::addArguments(argc - 1, argv + 1, enCommandLine::instance());
    // Ctrl-C and a termination signal end the game through its own shut-down.
    win32::installQuitRequestHandler();
    return runApplication(wsApplication::instance());
}

int wsEntryPoint::runApplication(wsApplication& application)
{
    // Holds unless set-up succeeds.
    int status = kExitStartFailed;
    if (application.setup())
    {
        application.run();
        application.shutdown();
        status = kExitRan;
    }
    wsThread::stopAll();
    return status;
}
