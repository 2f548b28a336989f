#pragma once
// A stage's marker lists: the race line from the start line to the finish,
// the track cameras along it, the grid across the road at the start, the
// finish area round the finish line, and the road's limits along its whole
// length.

class KorlanStageShape;

// Clears the marker manager and places the stage's lists in it.
void placeStageMarkers(const KorlanStageShape& shape);
