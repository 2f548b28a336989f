#pragma once

#include <functional>
#include <string>

class enFile;

// What the flow-builder window asks a build for.
struct enFlowBuildRequest
{
    std::string flowName = "DefaultFlow"; // base name of the files in the scene folder
    float delta = 3.0f;                   // cell size of a built speed function, world units
    int kind = 0;                         // enFlowBuilder::Kind
    std::string speedFile;                // a ".sf" file read in place of building one; empty: build
};

// The flow builder's whole build over the scene that is loaded, as the
// editor's Flow Builder window and the demo-data tool run it: the speed
// function built (or read), its file and image written, the flow built and
// its files and images written into the scene data folder - name.sf,
// nameSF.gxi, name.fl, nameFL.gxi and name.sfl - then the flow loader told
// to drop its grids so that the next race reads the new files.
//
// Each stage is reported with its fraction of the build ("running" 0,
// "building SF info" or "loading SF file" 0.2, "saving SF file" 0.4,
// "building Flow info" 0.5, "saving Flow file" 0.8, "ready" 1), so a window
// can show status and progress without knowing the stages. A speed file
// that cannot be read ends the build at "failed" before anything is written. Kinds 1 and 2
// block the areas of "OutofBounds" and "BadArea" and open those of
// "GoodArea"; kind 0 uses no area lists. Every file is a safe save: a failed
// one leaves its previous file. Main thread; keeps nothing between builds,
// and the same scene builds the same bytes.
class enFlowBuildSequence
{
public:
    using Progress = std::function<void(const char* status, float fraction)>;
    // Saves a file whose contents the function writes; false when any step
    // failed (the previous file then stays).
    using Save = std::function<bool(const char* path, const std::function<bool(enFile&)>& contents)>;

    // Null: core's safe save without a backup.
    explicit enFlowBuildSequence(Save save = {});

    // False when the flow name would leave the scene folder or the speed
    // file cannot be read (nothing is built or written) or when any file
    // could not be written.
    bool run(const enFlowBuildRequest& request, const Progress& progress = {}) const;

private:
    Save m_save;
};
