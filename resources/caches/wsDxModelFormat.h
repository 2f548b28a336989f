#pragma once
// The ".dx" compiled-model cache: a header (magic, version) and sections,
// each an int32 tag and its payload, without lengths: little-endian int32,
// uint16, float32 and bytes, no gaps. The node tree, the BSP tree and the
// hull set are nested records (wsDxModelWriter, moBspStream, moHullStream).

#include <cstddef>
#include <cstdint>

namespace wsDxModelFormat
{
constexpr std::int32_t kMagic = 0xD00D;
constexpr std::int32_t kVersion = 135;

// Section tags, in the order the writer emits them.
constexpr std::int32_t kMesh = 1337;
constexpr std::int32_t kAnimation = 1338;
constexpr std::int32_t kTriangleList = 1;
constexpr std::int32_t kTriangleGrid = 2;
constexpr std::int32_t kBspTree = 100;
constexpr std::int32_t kHulls = 101;
constexpr std::int32_t kCylinder = 102;
constexpr std::int32_t kBounds = 1339;
constexpr std::int32_t kLandDatabase = 1400;
constexpr std::int32_t kBoinds = 1500;

// Node record kinds.
constexpr std::int32_t kPlainNode = 0;
constexpr std::int32_t kGroupNode = 1;
constexpr std::int32_t kMeshNode = 2;
constexpr std::int32_t kSphereNode = 3;
constexpr std::int32_t kBoindNode = 4;
constexpr std::int32_t kObjectNode = 5;
constexpr std::int32_t kSortPlaneNode = 6;
constexpr std::int32_t kSwitchNode = 7;
constexpr std::int32_t kSwitchCaseNode = 8;

// Mesh-node surface processors.
constexpr std::int32_t kNoProcessor = 0;
constexpr std::int32_t kWaterProcessor = 1;
constexpr std::int32_t kScrollProcessor = 2;

// Smallest sizes of records, to refuse counts the bytes left cannot hold.
constexpr std::size_t kNodeRecordBytes = 8;   // kind and child count
constexpr std::size_t kBspLeafBytes = 12;     // every BSP record is at least a leaf
constexpr std::size_t kBspPlaneBytes = 20;    // normal, distance, face id
constexpr std::size_t kLandTriangleBytes = 56;
constexpr std::size_t kBoindPointBytes = 28;
constexpr std::size_t kBoundsBytes = 40;

// Nested records deeper than this are refused: a corrupt file must not
// exhaust the stack.
constexpr int kMaxDepth = 4096;
} // namespace wsDxModelFormat
