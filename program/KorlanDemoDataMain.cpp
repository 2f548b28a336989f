// KorlanDemoData: writes the demo data into a folder, the one the game runs in.
// Usage: KorlanDemoData <folder> [--sprint-only]
// With --sprint-only the long stages are not made: the short sprint stands in
// their place (the program's tests, which need a race's quick finish).
#include "demo/game/KorlanDemoData.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool sprintOnly = argc == 3 && std::strcmp(argv[2], "--sprint-only") == 0;
    if (argc != 2 && !sprintOnly)
    {
        std::fprintf(stderr, "Usage: KorlanDemoData <folder> [--sprint-only]\n");
        return 2;
    }
    return writeDemoData(argv[1], sprintOnly ? DemoStages::sprintOnly : DemoStages::all) ? 0 : 1;
}
