#pragma once
// Writes a source-model tree in the ".gxm" form that moGxmReader reads, for
// tests and for the demo data. Positions, normals and animation frames are
// turned back (+90 degrees about X) so that reading gives them again up to
// rounding. Names are written only where the format carries them (from model
// version 3 on, after the first model record), materials and triangles in the
// form of the given model version.

#include "resources/source/moModel.h"

#include <cstdint>
#include <vector>

class moGxmWriter
{
public:
    // modelVersion in [2, 7]; every model record of the tree gets it.
    static std::vector<std::uint8_t> write(const moNode& root, int modelVersion);

private:
    explicit moGxmWriter(int modelVersion) : m_version(modelVersion) {}

    void writeNode(const moNode& node);
    void writeModelBody(const moModel& model);
    void writeMaterial(const moMaterial& material);
    void writePoints(geF3vArray points, bool turn = true);
    void writeString(const std::string& text);
    void i8(int value) { m_bytes.push_back(static_cast<std::uint8_t>(value)); }
    void i16(int value);
    void i32(std::int32_t value);
    void f32(float value);

    std::vector<std::uint8_t> m_bytes;
    int m_version;
    int m_current = 0; // the version of the last model record written
};
