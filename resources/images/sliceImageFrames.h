#pragma once
// Cuts a grid picture into the frames of an image bank. Frames sit between
// one-pixel grid lines of the top-left pixel's colour, read band by band
// from the top and left to right; a band is as tall as its tallest frame.
// A marker colour (found on the left or top grid line) in a frame's left
// grid column and top grid line puts the frame's origin at that row and
// column; without it the origin is the frame's bottom-left corner. Colours
// compare by red, green and blue. O(width x height).
#include <memory>
#include <vector>

#include "resources/images/enImagePage.h"

void sliceImageFrames(const enImage& picture, std::vector<std::unique_ptr<enImagePage>>& frames);

// The whole picture as one frame, its origin at the bottom-left corner.
std::unique_ptr<enImagePage> wholeImageFrame(const enImage& picture);
