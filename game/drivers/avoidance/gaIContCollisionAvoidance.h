#pragma once

#include "core/geometry/geF3v.h"
#include "core/text/enName.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class enEntity;
class gaIContDriverLookUp;

// What the computer drivers see of all cars together. Each step every
// registered car gets an avoidance vector, a push away from the cars whose
// ground boxes (model footprint widened by margins from "ICont/CA/") overlap
// its own, and each computer car a yield factor, how much to lower its
// target speed because it closes in on a human car ahead. Pairs are tested
// only within kNeighbourDistance; each pair test is a fixed four-corner test.
// Cars are found by entity name on every step. Main thread only.
class gaIContCollisionAvoidance
{
public:
    static constexpr float kNeighbourDistance = 100.0f; // m
    static constexpr int kCorners = 4;
    // A car's widened footprint on the ground, corner by corner.
    using Box = std::array<geF3v, kCorners>;

    struct Entry
    {
        enName entityName; // "Car%d"
        geF3v avoidance;   // result of the last step
        float left = 0.0f; // m added to the model's half sizes
        float right = 0.0f;
        float forward = 0.0f;
        float back = 0.0f;
    };

    // Starts the list afresh with one entry per look-up, in order, with the
    // computer margins.
    void addComputerCars(const std::vector<std::unique_ptr<gaIContDriverLookUp>>& lookUps);
    // Appends one entry per name with the human margins.
    void addOtherCars(const std::vector<enName>& entityNames);

    // One step: neighbour lists, avoidance vectors, yield factors.
    void update();
    // Look-up k gets entry k's vector and yield factor k.
    void distribute(std::vector<std::unique_ptr<gaIContDriverLookUp>>& lookUps) const;

    // Computer entries first, then the others.
    const std::vector<Entry>& getEntries() const { return m_entries; }
    const std::vector<float>& getYieldFactors() const { return m_yieldFactors; }

private:
    void findNeighbours();
    // The box of every car with a neighbour, made once for all its pairs.
    void findBoxes();
    void computeAvoidance();
    void computeYields();
    geF3v pairVector(std::size_t a, std::size_t b) const;

    std::vector<float> m_yieldFactors; // one per computer entry
    std::vector<Entry> m_entries;
    std::size_t m_computerCount = 0;
    // This step's geometry, emptied after it (the lists keep their room).
    std::vector<enEntity*> m_entities;              // null for a missing car
    std::vector<std::vector<std::size_t>> m_neighbours; // per entry
    std::vector<std::optional<Box>> m_boxes;         // per entry; none without a model, bounds or neighbour
    // pairVector(a, b) at a * entries + b for each neighbour b of a < b.
    std::vector<geF3v> m_pairs;
};
