#pragma once
// Hay bales on the outside of a stage's sharp bends, on the verge by the
// roadside, and the model they give themselves.

#include <string>

class KorlanStageShape;
class enEggList;
struct StagePiece;

// The model: the box drawn, and again as the hull the bale's body collides with.
bool writeHayBaleModel(const std::string& root);

// The bales of the piece that starts the distance along the road, when it
// bends sharply enough; numbers them on from bale.
void addStageBaleEggs(enEggList& list, const KorlanStageShape& shape, const StagePiece& piece, float start,
                      int& bale);
