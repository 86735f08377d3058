#pragma once
// What both image-font targets do with the font they load: an application that serves one
// small glyph picture for every image a font names, and a workout that measures and draws
// every character at the font's own size, with every layer's tags, scaled, and through a
// copy.

#include "framework/graphics/ImageFont.h"
#include "tools/PictureApp.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

// Serves the input as `fontName` and the glyph picture beside it.
void ServeFontFiles(const std::string& fontName, const uint8_t* data, size_t size);

// Hands out the glyph picture (256 x 256, three coloured blocks) for every image name but a
// program-made one ('!'), and drops error popups: a font file that fails reports one.
class GlyphApp : public Tools::PictureApp {
public:
    Zest::SharedImageRef AcquireSharedImage(const std::string& file, const std::string& variant,
                                            bool* created) override;
    void ShowErrorPopup(const std::string& text) override {}

    // The glyph picture, read from the served file the first time.
    Zest::Image* GlyphPicture();
    // Deletes the pictures of program-made names, which only the last input asked for; none
    // may be in use.
    void ForgetOtherPictures();
};

// The process's application, published as such. Made and given the glyph picture by the
// first call, so that every input finds the picture loaded already, decoding and preparing
// it once instead of for every input.
GlyphApp& TheGlyphApp();

// Measures and draws every character on a small canvas: at the font's own size, then with
// every layer's required tags and 1.5 times larger, then through a copy of the font.
void WorkOutFont(Zest::ImageFont& font);

} // namespace Fuzz
