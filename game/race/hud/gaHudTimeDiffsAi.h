#pragma once

#include "framework/entities/enEntityRef.h"
#include "game/race/hud/gaHudWidget.h"

#include <array>
#include <vector>

// The gaps at the same point of the course to the car that passed there
// last before its HUD's car (ahead line) and to the car that has just reached
// a point its car passed (behind line), with the car's own name between.
// The course is cut into 500 buckets, each remembering who reached it last
// and when.
class gaHudTimeDiffsAi : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudTimeDiffsAi";
    static constexpr int kBuckets = 500;
    static constexpr int kLines = 3;
    static constexpr int kAheadLine = 0;
    static constexpr int kOwnLine = 1;
    static constexpr int kBehindLine = 2;
    static constexpr std::int32_t kNobody = -2;

    gaHudTimeDiffsAi() : gaHudWidget(enName(kClassName)) {}
    ~gaHudTimeDiffsAi() override;

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudTimeDiffsAi>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    enEntity* getLine(int line) const { return m_lines[static_cast<std::size_t>(line)].get(); }
    std::int32_t getLineCar(int line) const { return m_lineCars[static_cast<std::size_t>(line)]; }
    // The bucket of a progress, 499 at or past the finish.
    static int bucketOf(float progress);

protected:
    void readOwn(enEntity* entity, const enParamNode& node) override;

private:
    struct Bucket
    {
        float time = 0.0f;
        std::int8_t car = -1;
    };
    struct CarPaths
    {
        enName progress;
        enName time;
        enName rank;
        enName finished;
        int lastBucket = 0;
    };

    void drawLine(int line, std::int32_t car, float gap);
    void emptyLineIfShowing(int line, std::int32_t car);
    void fill(int from, int to, float time, std::int32_t car);
    // True, with the bucket it left in old, when the car got past its last bucket.
    static bool reachNewBucket(CarPaths& paths, int& old);
    void passOther(std::int32_t car);
    void passOwn();

    std::int32_t m_car = 0;
    bool m_visible = true;
    bool m_done = false;
    std::vector<CarPaths> m_cars;
    std::vector<Bucket> m_buckets;
    enName m_textFont;
    enName m_iconSheet;
    enName m_namePath;
    std::array<enEntityRef, kLines> m_lines;
    std::array<std::int32_t, kLines> m_lineCars{kNobody, kNobody, kNobody};
};
