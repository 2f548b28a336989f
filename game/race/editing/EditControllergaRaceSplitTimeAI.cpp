/*
 * Edits a split-time egg and moves its checkpoint boards with it. A key press that changes
 * something is stored in the egg first, and then the boards are placed again from the entity's
 * position, the radius, the board angle and the direction of the race line. Without a change the
 * egg's parameters are read back and the boards stay where they are. Each board's pose goes both
 * to its egg and to its live entity, so the two agree.
 */
#include "game/race/editing/EditControllergaRaceSplitTimeAI.h"

#include "core/broker/enParamNode.h"
#include "core/services/enInputDevices.h"
#include "core/xml/enXmlElement.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
constexpr const char* kSplitIdKey = "Split Time ID";
constexpr const char* kRadiusKey = "Radius";
constexpr const char* kExtraTimeKey = "ExtraTime";
constexpr int kEditControllergaRaceSplitTimeAISphereDetail = 15;
const geF4v kEditControllergaRaceSplitTimeAISphereColour{0.0f, 0.0f, 1.0f, 1.0f};
// The split names: nine characters, then the split's digit.
constexpr std::size_t kSplitPrefixLength = 9;
// The distance to a point looked at along d; it fixes only a direction, so its exact size matters
// little.
constexpr float kFacingReach = 2000.0f;
constexpr float kRayAbove = 15.0f;
constexpr float kRayBelow = 995.0f;
constexpr float kBoardLift = 0.7f;
constexpr float kBoardLiftWithoutGround = 5.0f;
constexpr std::uint32_t kEveryEntity = 0xFFFFFFFFu;
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
constexpr float kEighthTurn = std::numbers::pi_v<float> / 4.0f;

// Where a board stands: on the first surface below the split's height, or
// above that height when there is none.
float standingHeight(float x, float splitHeight, float z)
{
    // The ray starts above the split because the ground under a board can be higher than at the
    // centre. A split at height 100 is searched from 115 down to -895.
    enGeometryQuery& ground = enEntityManager::instance().hitTest({x, splitHeight + kRayAbove, z},
                                                                  {x, splitHeight - kRayBelow, z}, kEveryEntity);
    // With a split at 100, no ground puts the board at 105, while a hit at 98 puts it at 98.7.
    if (!ground.hasHit())
        return splitHeight + kBoardLiftWithoutGround;
    geF3v hit;
    ground.getHitPosition(hit);
    return hit.y + kBoardLift;
}

// The arc tangent of x / z, with a z of 0 taken as the limit.
float headingOf(const geF3v& d)
{
    // Only the quotient counts, so d and -d give the same heading. Four boards a quarter turn
    // apart fill the same places after a half turn, and only their numbers change over.
    if (d.z != 0.0f)
        return std::atan(d.x / d.z);
    // A direction with neither x nor z has no heading, and 0 stands in for it.
    if (d.x == 0.0f)
        return 0.0f;
    return std::copysign(kQuarterTurn, d.x);
}
}

std::unique_ptr<enXmlElement> EditControllergaRaceSplitTimeAI::writeParams() const
{
    // The element is named gaRaceSplitTimeAI, not kClassName. The board angle is not part of it,
    // so it survives a reread but starts at 0 in a new controller.
    auto element = std::make_unique<enXmlElement>(enName("gaRaceSplitTimeAI"));
    enParamNode node(element.get());
    node.setInt(kSplitIdKey, splitId);
    node.setFloat(kRadiusKey, radius);
    node.setFloat(kExtraTimeKey, extraTime);
    return element;
}

void EditControllergaRaceSplitTimeAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    readEggKeys(node);
    node.getInt(kSplitIdKey, splitId);
    node.getFloat(kRadiusKey, radius);
    node.getFloat(kExtraTimeKey, extraTime);
}

void EditControllergaRaceSplitTimeAI::start(enEntity& entity)
{
    if (findEgg())
        faceAlongRaceLine(entity);
}

void EditControllergaRaceSplitTimeAI::update(enEntity& entity)
{
    if (removedWhenNotEditing(entity))
        return;
    // Drawn before the focus test, so splits out of focus show their sphere too, and before the
    // keys, so a new radius appears at the next update.
    enDebugPrimitives::instance().addSphere(entity.get3d().transform.position(), radius, kEditControllergaRaceSplitTimeAISphereColour, kEditControllergaRaceSplitTimeAISphereDetail,
                                            kEditControllergaRaceSplitTimeAISphereDetail);
    if (!inFocus())
        return;
    setHelp({"HELP", "Up/Down Arrow - Increase/Decrease Sphere",
             "Left/Right Arrow - Rotate Checkpoint Boards around Centre",
             "LeftControl + Left/Right Arrow - Move along Race Line", "(Edit Egg to Alter Time)"});
    // Boards are placed only after a change; a radius edited in the egg itself does not move them.
    if (handleKeys(entity))
    {
        storeIntoEgg(entity);
        placeBoards(entity);
    }
    else
        loadFromEgg(entity);
}

bool EditControllergaRaceSplitTimeAI::handleKeys(enEntity& entity)
{
    enKeyboard& keyboard = enInputDevices::instance().getKeyboard();
    // A press reported to the move is not seen again below.
    bool changed = moveOnLeftControl(entity, keyboard);
    if (keyboard.isRightPressed())
    {
        // The angle is never wrapped, as the sine and cosine in placeBoards repeat by themselves.
        boardAngle += boardAngleStep;
        changed = true;
    }
    else if (keyboard.isLeftPressed())
    {
        boardAngle -= boardAngleStep;
        changed = true;
    }
    else if (keyboard.isUpPressed())
        changed |= raiseOrLower(radius, 1);
    else if (keyboard.isDownPressed())
        changed |= raiseOrLower(radius, -1);
    return changed;
}

std::string EditControllergaRaceSplitTimeAI::boardName(const char* splitName, int board)
{
    // The length is tested before the tenth character is read, and the cast keeps isdigit within
    // its valid range for negative characters. SplitTime3 with board 2 gives SplitTime3-2, and
    // anything after the digit is dropped.
    if (!splitName || std::strlen(splitName) < kSplitPrefixLength + 1 ||
        !std::isdigit(static_cast<unsigned char>(splitName[kSplitPrefixLength])))
        return {};
    std::string name(splitName, kSplitPrefixLength + 1);
    name += '-';
    // One character holds the board number, so it must lie from 0 to 9.
    name += static_cast<char>('0' + board);
    return name;
}

void EditControllergaRaceSplitTimeAI::placeBoards(const enEntity& entity) const
{
    const enEggList* eggs = findEggList();
    const enMarkerList* line = raceLine();
    if (!eggs || !line)
        return;
    const geF3v split = entity.get3d().transform.position();
    // An index of -1 for no marker found is caught by the same test as the first marker.
    const int nearest = nearestMarkerIndex(*line, split);
    // The first and last markers lack a neighbour to take the direction from.
    if (nearest < 1 || nearest + 1 >= line->getCount())
        return;
    // The difference runs from the next marker to the previous one, against the order of the line.
    const geF3v d = normalised(line->get(nearest - 1).getPosition() - line->get(nearest + 1).getPosition());
    const float heading = headingOf(d);
    geF44m pose;
    buildLookAtMatrix44(split, split + d * kFacingReach, geF3v::unitY, pose);

    enEntityManager& entities = enEntityManager::instance();
    for (int k = 0; k < kBoardCount; ++k)
    {
        const std::string name = boardName(eggName.getText(), k);
        // The split's name alone decides whether this is empty, so the remaining boards would fare
        // no better.
        if (name.empty())
            return;
        enEgg* boardEgg = eggs->findEgg(name.c_str());
        enEntity* board = entities.findEntity(enName(name.c_str()));
        // A board lacking its egg or its entity is skipped, and the others are still placed.
        if (!boardEgg || !board)
            continue;
        // With no board angle and a heading of 0, the boards stand at -45, 45, 135 and 225
        // degrees.
        const float a = float(k) * kQuarterTurn - kEighthTurn + boardAngle + heading;
        const float x = split.x + radius * std::cos(a);
        const float z = split.z + radius * std::sin(a);
        // Every board takes the same rotation from pose, and only the position differs.
        geF44m placed = pose;
        placed.setPosition({x, standingHeight(x, split.y, z), z});
        boardEgg->matrix3d = placed;
        board->get3d().transform = placed;
    }
}
