// KorlanDemoData: writes the demo data into a folder, the one the game runs in.
// Usage: KorlanDemoData <folder>
#include "program/KorlanDemoData.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: KorlanDemoData <folder>\n");
        return 2;
    }
    return writeDemoData(argv[1]) ? 0 : 1;
}
