/*
 * Paints the emblem on the canvas's cairo context in layers. A soft dark oval shadow sits 4 units
 * below the centre. The blue globe follows, lit from the upper left, then the green continents
 * clipped to the globe's disc, a translucent white shine, and a dark rim stroked at 5% of the
 * radius. Last come two leaf emoji centred at 95% of the radius to either side.
 */
#include "tools/content/Emblem.h"

#include "tools/content/Shapes.h"

namespace Content {

void Emblem(Canvas& canvas, const double cx, const double cy, const double radius)
{
    cairo_t* const cr = canvas.Cr();
    canvas.SoftShape(Oval(cx, cy + 4, radius, radius), 12, 0, 0, Rgba{0, 0, 0, 0.45});
    canvas.Ellipse(cx, cy, radius, radius);
    canvas.SetRadialGradient(cx - radius * 0.35, cy - radius * 0.35, radius * 1.4, Rgba::Hex(0x8FD6F5),
                             Rgba::Hex(0x1F6FA8));
    cairo_fill(cr);
    cairo_save(cr);
    canvas.Ellipse(cx, cy, radius, radius);
    // The clip keeps each continent blob inside the disc, even where a blob such as the top one
    // reaches past the edge.
    cairo_clip(cr);
    // Continents as soft blobs.
    const double blobs[][4] = {{-0.45, -0.25, 0.42, 0.3}, {-0.2, 0.35, 0.22, 0.38}, {0.35, -0.2, 0.35, 0.25},
                               {0.45, 0.3, 0.25, 0.3}, {0.0, -0.7, 0.5, 0.15}};
    // Each row holds a blob's centre offset in x and y and its radii, all as fractions of the
    // radius; with radius 100 the first blob is centred at (cx − 45, cy − 25) with radii 42 by 30.
    for (const auto& blob : blobs) {
        canvas.Ellipse(cx + blob[0] * radius, cy + blob[1] * radius, blob[2] * radius, blob[3] * radius);
        canvas.SetRadialGradient(cx + blob[0] * radius, cy + blob[1] * radius, blob[2] * radius * 1.4,
                                 Rgba::Hex(0x9BE07A), Rgba::Hex(0x3E9A48));
        cairo_fill(cr);
    }
    // Restoring lifts the clip before the shine and the rim, so the rim's stroke is not cut to its
    // inner half.
    cairo_restore(cr);
    // Shine.
    canvas.Ellipse(cx - radius * 0.3, cy - radius * 0.45, radius * 0.45, radius * 0.22);
    canvas.SetColor(Rgba{1, 1, 1, 0.35});
    cairo_fill(cr);
    canvas.Ellipse(cx, cy, radius, radius);
    canvas.SetColor(Rgba::Hex(0x0F3D5A));
    cairo_set_line_width(cr, radius * 0.05);
    cairo_stroke(cr);
    canvas.Emoji("\U0001F343", cx - radius * 0.95, cy + radius * 0.6, radius * 0.7);
    canvas.Emoji("\U0001F33F", cx + radius * 0.95, cy + radius * 0.6, radius * 0.7);
}

} // namespace Content
