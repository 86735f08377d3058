// The image-font description reader on any bytes: the input is the font file, every image
// it names is the served glyph picture, and the font is measured and drawn (FontWorkout.h).

#include "framework/graphics/ImageFont.h"
#include "platform/win32/DebugOutput.h"
#include "tests/fuzz/resources/FontWorkout.h"

#include <cstddef>
#include <cstdint>

// Messages about refused glyph pictures would only slow the fuzzing down.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Win32::SetDebugOutputSink(nullptr);
    Fuzz::TheGlyphApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::ServeFontFiles("font.txt", data, size);
    Fuzz::GlyphApp& app = Fuzz::TheGlyphApp();
    {
        Zest::ImageFont font(&app, "font.txt");
        Fuzz::WorkOutFont(font);
    }
    app.ForgetOtherPictures();
    return 0;
}
