#pragma once
// The shared frame of the developer behaviours that check a track's BSP
// geometry: the parameters, the first update's forced load of the track
// model with the builder's polygon export switched on, the key delay, the
// zoom and rotate keys and the watch camera orbiting the selected face.
// Each tester adds its analysis, selection keys and drawing. Main thread.

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF4v.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class enEntity;
class enKeyboard;

class gaBSPTester : public enAI
{
public:
    static constexpr std::int32_t kKeyDelay = 10; // updates between selection keys

    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity&) override {}

    enEntity* getModelEntity() const { return m_modelEntity; }
    std::int32_t getKeyCounter() const { return m_keyCounter; }

    enName trackName;
    float cameraDistance = 0.0f;       // from the selected face's centroid
    float cameraTranslateSpeed = 0.0f; // distance per update while zooming
    float cameraRotateSpeed = 0.0f;    // radians per update while rotating
    float cameraAngle = 0.0f;          // radians

protected:
    // The no-draw tester exports no-draw faces and keeps the tree; the
    // others export every polygon and skip the build.
    gaBSPTester(const char* className, bool noDrawFaces);

    virtual std::span<const char* const> keyList() const = 0;
    virtual void analyse() = 0;
    virtual bool hasResults() const = 0;
    // True when one of the member's keys acted (restarts the key delay).
    virtual bool readSelectionKeys(enKeyboard& keyboard) = 0;
    virtual void aimCamera() = 0;
    virtual void draw() const = 0;

    // Moves index through a list of count entries, wrapping at both ends,
    // when the next or previous key is pressed; false when neither is or
    // the list is empty.
    static bool stepSelection(
        enKeyboard& keyboard, char nextKey, char previousKey, std::int32_t count, std::int32_t& index);

    // Three corners per polygon, as the builder exported them.
    static std::vector<geF3v> readBspPolygons();
    // Whole triangles of the corners named by the format from 0 up to the
    // count; a count that outruns the export ends at the first corner that
    // is not defined, with one line.
    static std::vector<geF3v> readTriangles(const char* pathFormat, std::int64_t cornerCount);
    // Points the watch camera at the face's centroid from the current
    // distance and angle.
    void orbitFace(const geF3v& p0, const geF3v& p1, const geF3v& p2);
    // Orbit about target with the face normal n and side direction s.
    void orbit(const geF3v& target, const geF3v& n, const geF3v& s);
    void writeCamera(const geF3v& from, const geF3v& at) const;

    // Filled, with its three edges as lines in the same colour.
    static void drawOutlinedTriangle(const geF3v& p0, const geF3v& p1, const geF3v& p2, const geF4v& colour);

    enEntity* m_modelEntity = nullptr; // owned by the entity manager

private:
    void setUp();
    void loadModel();
    void readZoomAndRotateKeys(enKeyboard& keyboard);

    bool m_noDrawFaces;
    bool m_firstUpdate = true;
    std::int32_t m_keyCounter = 0;
};
