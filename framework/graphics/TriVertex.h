#pragma once

#include "platform/ddraw/raster/Vertex.h"

namespace Zest {

// A corner of a textured triangle: position in destination pixels, texture coordinates 0..1
// across the texture image, and a 0xAARRGGBB vertex colour where 0 means none (the draw's
// colour).
using TriVertex = DDraw::Raster::Vertex;

} // namespace Zest
