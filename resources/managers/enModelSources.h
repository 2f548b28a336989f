#pragma once
// What the model manager calls to read, compile and cache models, as
// replaceable functions: the ".gxm" source reader and the ".dx" cache check,
// reader and writer are this library's own and present from the start; the
// model compiler lies in a library above, so the program installs it at
// start-up. Tests put in their own. A function left empty is absent: the
// model manager logs that once and goes on as when that step fails.
#include <functional>
#include <memory>

#include "core/text/enName.h"

class moModel;
class wsDxModel;

struct enModelSources
{
    // The source tree of the ".gxm" file at the game path, its root named
    // after the model; null when the file cannot be read.
    std::function<std::shared_ptr<moModel>(const char* sourcePath, enName modelName)> readSource;
    // The compiled model of a source tree, or null.
    std::function<std::unique_ptr<wsDxModel>(moModel& tree)> compile;
    // True when the cache file at the path is present and of the current format.
    std::function<bool(const char* cachePath)> checkCache;
    // The model read from its cache file (its size the file's length), or null.
    std::function<std::unique_ptr<wsDxModel>(const char* cachePath)> readCache;
    // Writes the model as a cache file, saved safely; false on failure.
    std::function<bool(const wsDxModel& model, const char* cachePath)> writeCache;

    // The functions every new model manager starts with: at first the
    // standard ones, without a compiler.
    static enModelSources& installed();
    // The source reader and the cache functions of this library; texture
    // names go through the graphics root's resource manager.
    static enModelSources standard();
};
