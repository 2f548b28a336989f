#pragma once
// What a stage's bends get, walked piece by piece: the co-driver's call
// before every bend, and hay bales on the outside of the sharp ones.

class KorlanStageShape;
class enEggList;

void addStageBendEggs(enEggList& list, const KorlanStageShape& shape);
