#pragma once
// The in-game editor's companion of an ambient sound source: while egg
// editing is on and its egg has the focus, it plays the sound at the egg's
// entity, shows the two distances as spheres and lets the keyboard change
// them, the volume and the sound file and step the source along the race
// line, writing every change straight back into the egg. Main thread only.
#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "framework/playback/enAiSoundSource.h"
#include "framework/playback/enSoundEmitter.h"

#include <memory>

class enEgg;
class enEggAISlot;
class enKeyboard;

class EditControllerenAiSoundSource : public enAI
{
public:
    static constexpr const char* kClassName = "EditControllerenAiSoundSource";

    EditControllerenAiSoundSource();
    ~EditControllerenAiSoundSource() override;

    std::unique_ptr<enAI> create() const override;
    // The edited behaviour's element: its sound, distances and volume only.
    std::unique_ptr<enXmlElement> writeParams() const override;
    // The egg's whereabouts only when given; a missing key keeps its value.
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    const enSoundEmitter* getEmitter() const { return m_emitter.get(); }
    int getFileIndex() const { return m_fileIndex; }
    int getMarkerIndex() const { return m_markerIndex; }

    enName eggListName;
    enName eggName;
    int aiSlot = 0;
    // The edited source's values, with its defaults.
    enName sound{enAiSoundSource::kDefaultSound};
    float maxDistance = enAiSoundSource::kDefaultMaxDistance; // m, the outer sphere
    float minDistance = enAiSoundSource::kDefaultMinDistance; // m, the inner sphere
    float volume = enAiSoundSource::kDefaultVolume;           // [0, 1]

private:
    // The edited egg and its slot, looked up afresh: a scene load may have
    // deleted them. None when either is missing.
    enEgg* findEgg() const;
    enEggAISlot* findSlot(enEgg& egg) const;

    void applyToEmitter();
    void faceAlongRaceLine(enEntity& entity);
    bool handleKeys(enEntity& entity, enKeyboard& keyboard);
    bool moveAlongRaceLine(enEntity& entity, int step);
    bool selectFile(int step);
    bool raise(enKeyboard& keyboard);
    bool lower(enKeyboard& keyboard);
    void showStatus(enEntity& entity) const;

    std::unique_ptr<enSoundEmitter> m_emitter;
    int m_fileIndex = 0;   // in "Editing/WavFileList"
    int m_markerIndex = 0; // on the race line
    bool m_started = false; // start found the egg
};
