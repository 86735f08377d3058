// The width file of an older image font on any bytes: the input gives the glyph widths over
// a strip of the glyph picture, and the font is measured and drawn (FontWorkout.h).

#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/win32/DebugOutput.h"
#include "tests/fuzz/resources/FontWorkout.h"

#include <cstddef>
#include <cstdint>

namespace {

// The top 20 rows of the glyph picture, as tall as the glyphs of such a font are: every
// glyph is the picture's full height, and scaling glyphs 256 rows tall would slow the
// fuzzing down to a crawl. Made once.
Zest::MemoryImage& GlyphStrip()
{
    static Zest::MemoryImage* const strip = [] {
        auto* const made = new Zest::MemoryImage(&Fuzz::TheGlyphApp());
        made->Create(256, 20);
        Zest::Graphics g(made);
        g.DrawImage(Fuzz::TheGlyphApp().GlyphPicture(), 0, 0);
        return made;
    }();
    return *strip;
}

} // namespace

// Messages about refused glyph pictures would only slow the fuzzing down.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Win32::SetDebugOutputSink(nullptr);
    GlyphStrip();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ServeFontFiles("widths.txt", data, size);
    // A font of this kind scales its glyphs through the process's application.
    {
        Zest::ImageFont font(&GlyphStrip(), "widths.txt");
        Fuzz::WorkOutFont(font);
    }
    return 0;
}
