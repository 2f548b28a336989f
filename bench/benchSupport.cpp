/*
 * Implements the shared parts of the workloads: a failure flag for the whole process, a reset of
 * the world, a heap meter and a generator of scene text. The global new and delete operators are
 * replaced here, and all their forms end in one pair that reports to the meter. A workload calls
 * resetPeak() before the work it measures and peak() after it.
 */
#include "benchSupport.h"

#include "core/broker/enBroker.h"
#include "framework/scene/enSceneManager.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace
{
// Constant initialisation sets these before any constructor of a static object can allocate
// through operator new.
std::size_t g_inUse = 0;
std::size_t g_peak = 0;
bool g_failed = false;

// The generator picks from these with below(6), so a change in their number must be made there
// too.
constexpr const char* kClasses[] = {"enStaticModel", "enTree", "enMarker", "enSoundSource", "enLight", "enCrowd"};
constexpr int kModelCount = 300;
}

void benchFail(benchmark::State& state, const char* message)
{
    g_failed = true;
    std::fprintf(stderr, "FAILED: %s\n", message);
    // This does not leave the caller's function; the workload has to return by itself.
    state.SkipWithError(message);
}

bool benchFailed() { return g_failed; }

void benchEmptyWorld()
{
    enSceneManager::instance().resetScene();
    enBroker::instance().clear();
}

void benchHeap::add(std::size_t bytes)
{
    g_inUse += bytes;
    g_peak = std::max(g_peak, g_inUse);
}

void benchHeap::remove(std::size_t bytes) { g_inUse -= bytes; }
// The peak restarts at what is still in use, not at zero. With 100 bytes live, a further 50 taken
// and freed give a peak of 150.
void benchHeap::resetPeak() { g_peak = g_inUse; }
std::size_t benchHeap::peak() { return g_peak; }

void* operator new(std::size_t size)
{
    // malloc(0) may return null, which would be mistaken for running out of memory.
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    // Counts the usable size, which can exceed the request. Delete asks for the same figure, so
    // both sides balance.
    benchHeap::add(malloc_usable_size(block));
    return block;
}

void operator delete(void* block) noexcept
{
    if (block == nullptr)
        return;
    // Must come before free, after which the block can no longer be queried.
    benchHeap::remove(malloc_usable_size(block));
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }

std::string benchSceneXml(std::size_t bytes)
{
    benchRandom random(12345);
    std::string text = "<Scene Name=\"Bench\" Version=\"3\">\n";
    char line[512];
    // The size is tested between eggs, so the text passes the limit by up to one egg and the
    // closing tag.
    for (int egg = 0; text.size() < bytes; ++egg)
    {
        std::snprintf(line, sizeof line,
                      "  <Egg Name=\"Egg%d\" Class=\"%s\" Model=\"DataGx\\Models\\Prop%03u\" "
                      "Pos=\"%u.%02u %u.%02u -%u.%02u\" Rot=\"0 %u 0\" Group=\"%u\">\n",
                      egg, kClasses[random.below(6)], random.below(kModelCount), random.below(2000),
                      random.below(100), random.below(50), random.below(100), random.below(2000),
                      random.below(100), random.below(360), random.below(8));
        text += line;
        // The link's limit is egg + 1, so it is never zero and the target is the egg itself or an
        // earlier one.
        std::snprintf(line, sizeof line,
                      "    <Param Name=\"Shadow\" Value=\"%s\"/>\n"
                      "    <Param Name=\"Lod\" Value=\"%u\"/>\n"
                      "    <Link Target=\"Egg%u\" Kind=\"Trigger\"/>\n"
                      "  </Egg>\n",
                      random.below(2) ? "True" : "False", random.below(4), random.below(egg + 1));
        text += line;
    }
    text += "</Scene>\n";
    return text;
}
