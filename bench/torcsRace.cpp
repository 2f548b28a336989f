/*
 * Prepares and times races of an external program. The constructor writes one race file per lap
 * count. run() then starts the program on the matching file, sends its output to a text file,
 * waits for it to end and joins two sources: the simulated time parsed from that text and the
 * processor time the kernel reports for the child. Construction has to come first, because run()
 * only rebuilds the race file's path and does not write the file.
 */
#include "torcsRace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; run() copies the child's environment from it.
extern char** environ;

namespace
{
constexpr const char* kPrograms[] = {"/usr/games/torcs", "/usr/bin/torcs"};
constexpr const char* kTrack = "forza"; // 5.8 km
constexpr const char* kCategory = "road";
// Four of the robots the package ships, one car each.
constexpr const char* kRobots[torcsRace::kCars] = {"berniw", "olethros", "lliaw", "tita"};
// Matched literally in the program's output: other wording there makes numberAfter give -1 and the
// run fail.
constexpr const char* kSimTime = "Sim Time:";
constexpr const char* kLeaderLaps = "Leader Laps:";

std::string raceFile(int laps)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE params SYSTEM \"../params.dtd\">\n"
           "<params name=\"Quick Race\" type=\"param\" mode=\"mw\">\n"
           "  <section name=\"Header\">\n"
           "    <attstr name=\"name\" val=\"Quick Race\"/>\n"
           "    <attnum name=\"priority\" val=\"10\"/>\n"
           "  </section>\n"
           "  <section name=\"Tracks\">\n"
           "    <attnum name=\"maximum number\" val=\"1\"/>\n"
           "    <section name=\"1\">\n"
           "      <attstr name=\"name\" val=\""
        << kTrack << "\"/>\n"
        << "      <attstr name=\"category\" val=\"" << kCategory << "\"/>\n"
        << "    </section>\n"
           "  </section>\n"
           "  <section name=\"Races\">\n"
           "    <section name=\"1\"><attstr name=\"name\" val=\"Quick Race\"/></section>\n"
           "  </section>\n"
           "  <section name=\"Quick Race\">\n"
           "    <attnum name=\"distance\" val=\"0\"/>\n"
           "    <attstr name=\"type\" val=\"race\"/>\n"
           "    <attstr name=\"starting order\" val=\"drivers list\"/>\n"
           "    <attstr name=\"restart\" val=\"yes\"/>\n"
           "    <attstr name=\"display mode\" val=\"results only\"/>\n"
           "    <section name=\"Starting Grid\">\n"
           "      <attnum name=\"rows\" val=\"2\"/>\n"
           "      <attnum name=\"distance to start\" val=\"25\"/>\n"
           "      <attnum name=\"distance between columns\" val=\"20\"/>\n"
           "      <attnum name=\"offset within a column\" val=\"10\"/>\n"
           "      <attnum name=\"initial speed\" val=\"0\"/>\n"
           "      <attnum name=\"initial height\" val=\"0.2\"/>\n"
           "    </section>\n"
           "    <attnum name=\"laps\" val=\""
        << laps << "\"/>\n"
        << "  </section>\n"
           "  <section name=\"Drivers\">\n"
           "    <attnum name=\"maximum number\" val=\"40\"/>\n"
           "    <attstr name=\"focused module\" val=\""
        << kRobots[0] << "\"/>\n"
        << "    <attnum name=\"focused idx\" val=\"1\"/>\n";
    // Section names count from 1: car 0 becomes section "1" with berniw, car 3 section "4" with
    // tita.
    for (int car = 0; car < torcsRace::kCars; ++car)
        xml << "    <section name=\"" << car + 1 << "\"><attnum name=\"idx\" val=\"1\"/><attstr name=\"module\" val=\""
            << kRobots[car] << "\"/></section>\n";
    xml << "  </section>\n"
           "</params>\n";
    return xml.str();
}

// Shared by the constructor and run() so that both name the same file: folder "out" and 3 laps
// give out/race3.xml.
std::string racePath(const std::string& folder, int laps)
{
    return folder + "/race" + std::to_string(laps) + ".xml";
}

// The number after the label in the program's output; negative when absent.
double numberAfter(const std::string& text, const char* label)
{
    // The last occurrence counts, so a figure printed repeatedly yields its final value. A label
    // with no number after it gives 0, which run() rejects just like the -1.
    const std::size_t at = text.rfind(label);
    if (at == std::string::npos)
        return -1.0;
    return std::strtod(text.c_str() + at + std::strlen(label), nullptr);
}

double seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}
} // namespace

std::string torcsRace::program()
{
    // The first path this user may execute wins, so the order of kPrograms is the order of
    // preference.
    for (const char* path : kPrograms)
        if (::access(path, X_OK) == 0)
            return path;
    return {};
}

torcsRace::torcsRace(const std::string& folder) : m_folder(folder)
{
    // Creates the folder itself along with home, so it must precede the files written into it.
    // Folders that already exist are kept.
    std::filesystem::create_directories(m_folder + "/home");
    // Only these lap counts get a file. Each temporary stream closes at the end of its statement,
    // so the text is written out before a child can read it.
    for (const int laps : {1, 3})
        std::ofstream(racePath(m_folder, laps)) << raceFile(laps);
}

bool torcsRace::run(int laps, torcsRaceResult& result, std::string& error) const
{
    // These strings must stay alive until posix_spawn returns: the argument and environment arrays
    // hold bare pointers into them.
    const std::string executable = program();
    const std::string race = racePath(m_folder, laps);
    const std::string output = m_folder + "/output" + std::to_string(laps) + ".txt";
    // Its own home folder: the user's settings stay untouched.
    const std::string home = "HOME=" + m_folder + "/home";
    std::vector<char*> environment;
    // The inherited HOME is dropped, not just followed by a second one, since a lookup could find
    // either. The five characters compared include the equals sign, so a variable such as HOMEPAGE
    // is kept.
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, "HOME=", 5) != 0)
            environment.push_back(*entry);
    environment.push_back(const_cast<char*>(home.c_str()));
    environment.push_back(nullptr);
    std::vector<char*> arguments = {const_cast<char*>(executable.c_str()), const_cast<char*>("-r"),
                                    const_cast<char*>(race.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With a file instead of a pipe, the child cannot block on a full pipe while the parent waits.
    // O_TRUNC removes the text of an earlier run, whose figures could otherwise be read as this
    // one's.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // The result is an error number, 0 for success. A failure to execute may also surface later as
    // exit status 127, which the check after the wait catches.
    const int spawned =
        posix_spawn(&child, executable.c_str(), &actions, nullptr, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        error = "torcs could not be started";
        return false;
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, whereas getrusage with RUSAGE_CHILDREN would add
    // up all children waited for so far.
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        error = "torcs did not end normally";
        return false;
    }
    std::ifstream file(output);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    result.simulatedSeconds = numberAfter(text, kSimTime);
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // The result is filled before this check, so its values count only when run() returns true.
    // Asking for 3 laps and reading "Leader Laps: 2" is a failure.
    if (result.simulatedSeconds <= 0.0 || static_cast<int>(numberAfter(text, kLeaderLaps)) != laps)
    {
        error = "torcs printed no finished race";
        return false;
    }
    return true;
}
