#pragma once

#include "core/files/enASyncFile.h"
#include "core/text/enName.h"

#include <cstdint>
#include <memory>

class enXmlElement;

// The file job that reads and writes scene files ("DataScene/" + scene name
// + ".xml", root "Scene" with egg-list and marker-list sections). Make one
// with new per request; the file queue serves it in its next processing and
// deletes it the step after. Scene names come from data, the command line
// and the editor, so a name or file that would leave "DataScene/" is
// refused with a log line and nothing is read or written.
class enSceneASyncFile : public enASyncFile
{
public:
    static constexpr const char* kFolder = "DataScene/";
    static constexpr const char* kExtension = ".xml";

    // The interned scene file of a scene name, every '\' turned into '/'.
    // False, with a log line, for a name with a ".." component, a leading
    // separator or a drive letter.
    static bool scenePath(const char* sceneName, enName& path);

    enSceneASyncFile() = default;

    // Requests a read (not urgent, not at once) that resets the world first
    // when reset is set and hatches the eggs after when hatch is set. The
    // scene is made current before the hatch, the listeners told after it.
    void load(enName sceneFile, bool reset, bool hatch);
    // Requests a write of the current egg lists and marker lists.
    void save(enName sceneFile);

    // Reads the sections of a scene document in order. False for another
    // root or at the first section of an unknown tag (those before it stay
    // read); the sections' own results are not looked at.
    static bool readScene(const enXmlElement& root);
    // The "Scene" element of the current egg lists and marker lists.
    static std::unique_ptr<enXmlElement> buildScene();

    bool getResetFlag() const { return m_reset != 0; }
    bool getHatchFlag() const { return m_hatch != 0; }

protected:
    void onErrorExists() override;
    void onErrorRW() override;
    void onLoaded() override;
    void onSaved() override;

private:
    static bool isSceneFile(enName sceneFile);

    // A load that fails tells the scene listeners why (onLoadFailed).
    void reportFailure(const char* reason);

    std::uint8_t m_reset = 0;
    std::uint8_t m_hatch = 0;
    bool m_loading = false;
    const char* m_failure = nullptr; // why the read text was refused; static text
};
