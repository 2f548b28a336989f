// Autosetup: the installer that the launcher starts when the game is not installed.
#include "launcher/autosetup.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return autosetupMain(arguments);
}
