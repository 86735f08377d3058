#pragma once
// The game's emblem: a globe of leaf-green continents on blue water, ringed by leaves, with
// a soft shadow below it. The title, the logos and the program's icon show it.

#include "tools/content/Canvas.h"

namespace Content {

// Centred on (cx, cy); the leaves reach a little beyond the radius on both sides.
void Emblem(Canvas& canvas, double cx, double cy, double radius);

} // namespace Content
