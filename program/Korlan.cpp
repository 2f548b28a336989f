// Korlan: the game program. The parts built apart from the framework are
// installed into wsSubsystems here, before the entry runs; a part not yet
// installed runs in its absent form.
#include "framework/wsEntryPoint.h"

int main(int argc, char** argv)
{
    return wsEntryPoint::run(argc, argv);
}
