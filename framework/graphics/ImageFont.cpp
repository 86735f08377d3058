/*
 * Measures and draws text with fonts made of glyph pictures in layers. An ImageFont shares a
 * reference-counted FontData with its copies and keeps a list of active layers: those whose
 * point-size range and tags match, each holding its glyph picture scaled when the size or scale
 * calls for it. Changing the size, scale or tags only marks that list stale, and Prepare rebuilds
 * it before the next measure or draw. DrawStringEx queues one command per glyph per layer in a
 * global pool, bucketed by order, and then draws the buckets from lowest to highest, so a higher
 * order paints over a lower one across the whole string.
 */
#include "framework/graphics/ImageFont.h"

#include "framework/app/common/CritSection.h"
#include "framework/app/common/Debug.h"
#include "framework/app/common/StringHelpers.h"
#include "framework/graphics/AppInterface.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Zest {
namespace {

// One queued glyph of one layer.
struct FontRenderCommand {
    // The scaled layer picture; a null picture makes the command draw nothing.
    Image* mImage = nullptr;
    int32_t mDest[2] = {0, 0};
    // The glyph's rectangle within mImage.
    Rect mSrc;
    // -1: the Graphics' draw mode is kept.
    int32_t mMode = -1;
    // The caller's color passed through the layer's multiply and add.
    Color mColor;
    // The next record of the same order bucket.
    FontRenderCommand* mNext = nullptr;
};

// At most this many glyph-layer commands are queued per string; text beyond that is dropped.
constexpr size_t kPoolSize = 4096;
constexpr int kBucketCount = 256;
// Orders are shifted by this so that order 0 lands in the middle bucket.
constexpr int kOrderBias = 128;

// Shared by every image font and every thread that draws text; gFontLock guards them.
FontRenderCommand gFontRenderCommandPool[kPoolSize];
// Each bucket is a singly linked list through mNext. The tail lets commands be appended in string
// order, so glyphs of equal order draw left to right.
FontRenderCommand* gFontRenderHeads[kBucketCount];
FontRenderCommand* gFontRenderTails[kBucketCount];
// Held for the whole of DrawStringEx, because every call reuses the same pool and buckets.
CritSection gFontLock;

// Toward zero; values from a font file that an int cannot hold are clamped instead of
// converting out of range.
int32_t Trunc(const double value)
{
    // NaN is caught first, because clamp cannot order it.
    if (std::isnan(value))
        return 0;
    // For example, 3e9 becomes 2147483647 and -2.7 becomes -2.
    return static_cast<int32_t>(std::clamp(std::trunc(value), double{std::numeric_limits<int32_t>::min()},
                                           double{std::numeric_limits<int32_t>::max()}));
}

// A scaled glyph strip of more pixels than this (64 MiB) is not made: only a font file
// with sizes near the 32-bit limits asks for one, and it would exhaust memory.
constexpr int64_t kMaxScaledStripPixels = int64_t{1} << 24;
// Glyph positions are kept this far inside the int range, so that the drawing calls can
// add a glyph's size and the translation to them; a glyph so far out lies off any picture.
constexpr double kMaxGlyphCoordinate = double{1 << 30};

// Font metrics are read from files as full 32-bit values, so sums and products of them are
// formed in double, which holds them exactly, and clamped back.
int32_t GlyphCoordinate(const double value)
{
    // The value is clamped to plus or minus 2^30 before truncation; for example, a pen position of
    // 2e9 becomes 1073741824.
    return Trunc(std::clamp(value, -kMaxGlyphCoordinate, kMaxGlyphCoordinate));
}

// Legacy fonts have no application of their own; the process's one stands in.
AppInterface* AppOf(const FontData* const data)
{
    return data != nullptr && data->mApp != nullptr ? data->mApp : GetAppInterface();
}

// char may be signed, so the cast keeps codes 128..255 as indices 128..255 into the 256-entry
// tables instead of negatives.
uint8_t Code(const char c) { return static_cast<uint8_t>(c); }

// For example, mult 128, color 200 and add 10 give 128 x 200 / 255 = 100, plus 10, which is 110.
// Results above 255 are capped at 255.
int Channel(const int mult, const int color, const int add) { return std::min(255, mult * color / 255 + add); }

} // namespace

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer), mScaledImage(other.mScaledImage), mOwnsImage(other.mOwnsImage),
      mScaledCharImageRects(other.mScaledCharImageRects)
{
    // A picture this layer owns is copied through the application, so each copy deletes only its
    // own. A picture it does not own is shared. With no application the copy gets none, and its
    // glyphs are skipped when drawn.
    if (mOwnsImage && mScaledImage != nullptr) {
        const FontData* const data = mBaseFontLayer != nullptr ? mBaseFontLayer->mFontData : nullptr;
        AppInterface* const app = AppOf(data);
        mScaledImage = app != nullptr ? app->CopyImage(mScaledImage) : nullptr;
    }
}

ActiveFontLayer::~ActiveFontLayer()
{
    // Only an owned scaled picture is deleted; a picture used without scaling belongs to the
    // font's layer.
    if (mOwnsImage)
        delete mScaledImage;
}

ImageFont::ImageFont(AppInterface* const app, const std::string& fileName) : mFontData(new FontData())
{
    // The FontData is counted for each font that holds it; copies Ref it again and each destructor
    // DeRefs it.
    mFontData->Ref();
    mFontData->Load(app, fileName);
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveFontLayers();
    mActiveListValid = true;
}

ImageFont::ImageFont(Image* const image, const std::string& widthFileName) : mFontData(new FontData())
{
    mFontData->Ref();
    mFontData->LoadLegacy(image, widthFileName);
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveFontLayers();
    mActiveListValid = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize), mTagVector(other.mTagVector),
      mActiveListValid(other.mActiveListValid), mScale(other.mScale),
      mForceScaledImagesWhite(other.mForceScaledImagesWhite)
{
    // The copied active layers point into the shared FontData's layers. If the source's list was
    // stale, none are copied and Prepare rebuilds them on first use.
    mFontData->Ref();
    if (mActiveListValid) {
        for (const ActiveFontLayer& active : other.mActiveLayerList)
            mActiveLayerList.emplace_back(active);
    }
}

ImageFont::~ImageFont()
{
    // The active layers point into the FontData, so they go while it is surely alive.
    mActiveLayerList.clear();
    mFontData->DeRef();
}

Font* ImageFont::Duplicate() const { return new ImageFont(*this); }

double ImageFont::SizeRatio(const FontLayer& layer) const
{
    // A layer of point size 0 fits any size, so only the scale applies. Otherwise, size 24 with
    // scale 1.5 on a 16-point layer gives 24 x 1.5 / 16 = 2.25.
    if (layer.mPointSize == 0)
        return mScale;
    return mPointSize * mScale / layer.mPointSize;
}

void ImageFont::ScaleLayerImage(ActiveFontLayer& active, const FontLayer& layer, const double ratio) const
{
    // Glyphs that vanish or turn over at this size take no room in the strip.
    std::array<Rect, 256> rects{};
    int64_t width = 0;
    int64_t height = 0;
    for (size_t c = 0; c < rects.size(); ++c) {
        const Rect& source = layer.mCharData[c].mImageRect;
        // A negative ratio or width truncates to a negative value, which is clamped to 0.
        const int32_t scaledWidth = std::max(Trunc(source.mWidth * ratio), 0);
        const int32_t scaledHeight = std::max(Trunc(source.mHeight * ratio), 0);
        width += scaledWidth;
        height = std::max<int64_t>(height, scaledHeight);
        // Each factor is checked first, so that the product cannot overflow.
        if (width > kMaxScaledStripPixels || height > kMaxScaledStripPixels ||
            width * height > kMaxScaledStripPixels) {
            OutputDebug("Image font %s: a layer scaled by %g needs a glyph picture of more than %lld pixels; "
                        "its glyphs are not drawn\n",
                        mFontData->mSourceFile.c_str(), ratio, static_cast<long long>(kMaxScaledStripPixels));
            // The return comes before any rectangle or picture is stored, so the layer keeps no
            // scaled strip.
            return;
        }
        // Glyphs sit side by side in one row, each at the running width before it. For example,
        // scaled widths 15 and 8 give x = 0 and x = 15 and a strip 23 pixels wide.
        rects[c] = Rect(static_cast<int32_t>(width - scaledWidth), 0, scaledWidth, scaledHeight);
    }
    active.mScaledCharImageRects = rects;

    auto* const image = new MemoryImage(AppOf(mFontData));
    active.mScaledImage = image;
    active.mOwnsImage = true;
    image->Create(static_cast<int>(width), static_cast<int>(height));

    Image* const layerImage = layer.mImage.GetImage();
    // Without a source picture the strip stays as created, and nothing is stretched into it.
    if (layerImage != nullptr) {
        Graphics g(image);
        for (size_t c = 0; c < active.mScaledCharImageRects.size(); ++c) {
            const Rect& dest = active.mScaledCharImageRects[c];
            // Glyphs that vanish at this size have nothing to draw.
            if (dest.mWidth > 0 && dest.mHeight > 0)
                g.DrawImageStretched(layerImage, dest, layer.mCharData[c].mImageRect);
        }
    }
    if (mForceScaledImagesWhite) {
        // Each pixel's low three bytes are set and the top byte is kept, so colorizing tints the
        // glyph by the layer color alone.
        uint32_t* const bits = image->GetBits();
        if (bits != nullptr) {
            const size_t count = static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight());
            for (size_t i = 0; i < count; ++i)
                bits[i] |= 0xFFFFFF;
            // The bits were written directly, so the image is told they changed before it is
            // palletized.
            image->BitsChanged();
        }
    }
    image->Palletize();
}

void ImageFont::GenerateActiveFontLayers()
{
    // An unloaded font keeps its previous list and metrics.
    if (!mFontData->mInitialized)
        return;

    mActiveLayerList.clear();
    mAscent = 0;
    mAscentPadding = 0;
    mHeight = 0;
    mLineSpacingOffset = 0;

    bool first = true;
    for (FontLayer& layer : mFontData->mFontLayerList) {
        // A layer is used only when the point size lies in its range; a maximum of -1 means no
        // upper limit.
        if (mPointSize < layer.mMinPointSize || (layer.mMaxPointSize != -1 && mPointSize > layer.mMaxPointSize))
            continue;
        // Every required tag must be among the font's tags, and none of the font's tags may be
        // among the layer's excluded tags.
        const bool missingTag = std::any_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(),
                                            [this](const std::string& tag) {
                                                return std::find(mTagVector.begin(), mTagVector.end(), tag) ==
                                                       mTagVector.end();
                                            });
        const bool excludedTag = std::any_of(mTagVector.begin(), mTagVector.end(), [&layer](const std::string& tag) {
            return std::find(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), tag) !=
                   layer.mExcludedTags.end();
        });
        if (missingTag || excludedTag)
            continue;

        ActiveFontLayer& active = mActiveLayerList.emplace_back();
        // The pointer into the FontData's layer list stays valid while the font holds its
        // reference.
        active.mBaseFontLayer = &layer;
        double ratio = 1.0;
        // At scale 1 and the layer's own size, the layer's picture and glyph rectangles are used
        // unscaled, with ratio 1.
        if (mScale == 1.0 && (layer.mPointSize == 0 || layer.mPointSize == mPointSize)) {
            active.mScaledImage = layer.mImage.GetImage();
            for (size_t c = 0; c < active.mScaledCharImageRects.size(); ++c)
                active.mScaledCharImageRects[c] = layer.mCharData[c].mImageRect;
        } else {
            ratio = SizeRatio(layer);
            ScaleLayerImage(active, layer, ratio);
        }

        const int32_t layerHeight = layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight;
        // Ascent, height and line-spacing offset take the largest value over the active layers,
        // and ascent padding the smallest. The first layer seeds them, and they stay 0 when no
        // layer matches.
        mAscent = std::max(mAscent, Trunc(layer.mAscent * ratio));
        mHeight = std::max(mHeight, Trunc(layerHeight * ratio));
        const int32_t ascentPadding = Trunc(layer.mAscentPadding * ratio);
        const int32_t lineSpacingOffset = Trunc(layer.mLineSpacingOffset * ratio);
        mAscentPadding = first ? ascentPadding : std::min(mAscentPadding, ascentPadding);
        mLineSpacingOffset = first ? lineSpacingOffset : std::max(mLineSpacingOffset, lineSpacingOffset);
        first = false;
    }
}

void ImageFont::Prepare()
{
    if (!mActiveListValid) {
        GenerateActiveFontLayers();
        mActiveListValid = true;
    }
}

void ImageFont::SetPointSize(const int pointSize)
{
    mPointSize = pointSize;
    // Only marks the list stale; the rebuild waits for the next Prepare.
    mActiveListValid = false;
}

int ImageFont::GetPointSize() const { return mPointSize; }

void ImageFont::SetScale(const double scale)
{
    mScale = scale;
    mActiveListValid = false;
}

int ImageFont::GetDefaultPointSize() const { return mFontData->mDefaultPointSize; }

bool ImageFont::AddTag(const std::string& tag)
{
    // Tags are stored uppercase, so a tag differing only in case counts as a duplicate and returns
    // false.
    if (HasTag(tag))
        return false;
    mTagVector.push_back(StringToUpper(tag));
    mActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    const auto found = std::find(mTagVector.begin(), mTagVector.end(), StringToUpper(tag));
    if (found == mTagVector.end())
        return false;
    mTagVector.erase(found);
    mActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) const
{
    return std::find(mTagVector.begin(), mTagVector.end(), StringToUpper(tag)) != mTagVector.end();
}

std::string ImageFont::GetDefine(const std::string& name) const
{
    const DataElement* const define = mFontData->FindDefine(name);
    // A name with no define gives an empty string.
    return define == nullptr ? std::string() : DescParser::DataElementToString(*define);
}

int ImageFont::StringWidth(const std::string& text)
{
    // Each character's width includes kerning against the one before it. The sum is formed in
    // double and clamped only at the end.
    double width = 0;
    char previous = 0;
    for (const char c : text) {
        width += CharWidthKern(c, previous);
        previous = c;
    }
    return GlyphCoordinate(width);
}

int ImageFont::CharWidth(const char c) { return CharWidthKern(c, 0); }

int ImageFont::CharWidthKern(const char c, const char previous)
{
    Prepare();
    const uint8_t code = mFontData->mCharMap[Code(c)];
    // A previous character of 0, or one mapped to code 0, adds no kerning or spacing.
    const uint8_t previousCode = previous == 0 ? 0 : mFontData->mCharMap[Code(previous)];
    int width = 0;
    for (const ActiveFontLayer& active : mActiveLayerList) {
        const FontLayer& layer = *active.mBaseFontLayer;
        const double ratio = SizeRatio(layer);
        // For example, width 10 at ratio 1.5 gives 15. A kerning of -2 plus spacing 1 gives
        // trunc(-1.5) = -1, so that layer's width is 14. The widest layer wins, and no active
        // layers give 0.
        const double advance = std::trunc(layer.mCharData[code].mWidth * ratio);
        const double kerning = previousCode == 0 ? 0.0
                                                 : layer.mCharData[previousCode].mKerningOffsets[code] +
                                                       static_cast<double>(layer.mSpacing);
        const double kern = std::trunc(kerning * ratio);
        width = std::max(width, GlyphCoordinate(advance + kern));
    }
    return width;
}

void ImageFont::DrawString(Graphics* const g, const int x, const int y, const std::string& text, const Color& color,
                           const Rect& clip)
{
    DrawStringEx(g, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::DrawStringEx(Graphics* const g, const int x, const int y, const std::string& text,
                             const Color& color, const Rect& clip, std::vector<Rect>* const drawnAreas,
                             int* const width)
{
    const CritLock lock(gFontLock);
    // Only the bucket lists are reset; pool records are overwritten as they are taken.
    std::fill(std::begin(gFontRenderHeads), std::end(gFontRenderHeads), nullptr);
    std::fill(std::begin(gFontRenderTails), std::end(gFontRenderTails), nullptr);
    if (drawnAreas != nullptr)
        drawnAreas->clear();

    // The areas are already cleared, so an unloaded font reports nothing drawn and width 0.
    if (!mFontData->mInitialized) {
        if (width != nullptr)
            *width = 0;
        return;
    }

    Prepare();
    const bool wasColorizing = g->GetColorizeImages();
    // Colorizing makes each glyph picture draw tinted by the color set for its command; the
    // caller's setting is restored at the end.
    g->SetColorizeImages(true);

    int pen = x;
    size_t used = 0;
    bool poolFull = false;
    for (size_t i = 0; i < text.size() && !poolFull; ++i) {
        const uint8_t code = mFontData->mCharMap[Code(text[i])];
        const uint8_t next = i + 1 < text.size() ? mFontData->mCharMap[Code(text[i + 1])] : 0;
        // The character advances the pen to the furthest right edge over all its layers.
        int right = pen;
        for (const ActiveFontLayer& active : mActiveLayerList) {
            const FontLayer& layer = *active.mBaseFontLayer;
            const CharData& glyph = layer.mCharData[code];
            const double ratio = SizeRatio(layer);
            const double kerning = next == 0 ? 0.0 : glyph.mKerningOffsets[next] + static_cast<double>(layer.mSpacing);
            const double offsetX = static_cast<double>(glyph.mOffset.mX) + layer.mOffset.mX;
            // y is the baseline, so the glyph's top goes the layer ascent above it. For example,
            // ascent 20 with glyph offset 2 at ratio 1 gives dy = y - 18.
            const double rise = static_cast<double>(layer.mAscent) - glyph.mOffset.mY - layer.mOffset.mY;
            const int32_t dx = GlyphCoordinate(pen + std::trunc(offsetX * ratio));
            const int32_t dy = GlyphCoordinate(y - std::trunc(rise * ratio));
            const double advance = std::trunc(glyph.mWidth * ratio);
            const double kern = std::trunc(kerning * ratio);
            const Color layerColor(Channel(layer.mColorMult.mRed, color.mRed, layer.mColorAdd.mRed),
                                   Channel(layer.mColorMult.mGreen, color.mGreen, layer.mColorAdd.mGreen),
                                   Channel(layer.mColorMult.mBlue, color.mBlue, layer.mColorAdd.mBlue),
                                   Channel(layer.mColorMult.mAlpha, color.mAlpha, layer.mColorAdd.mAlpha));

            // Layers of this character already queued are still drawn, but the pen does not
            // advance past it.
            if (used == kPoolSize) {
                poolFull = true;
                break;
            }
            FontRenderCommand& command = gFontRenderCommandPool[used++];
            command.mImage = active.mScaledImage;
            command.mDest[0] = dx;
            command.mDest[1] = dy;
            command.mSrc = active.mScaledCharImageRects[code];
            command.mMode = layer.mDrawMode;
            command.mColor = layerColor;
            command.mNext = nullptr;
            // Order 0 lands in bucket 128. For example, an order of -200 clamps to bucket 0 and
            // draws beneath everything else.
            const int bucket = std::clamp(glyph.mOrder + layer.mBaseOrder + kOrderBias, 0, kBucketCount - 1);
            if (gFontRenderTails[bucket] == nullptr)
                gFontRenderHeads[bucket] = &command;
            else
                gFontRenderTails[bucket]->mNext = &command;
            gFontRenderTails[bucket] = &command;

            if (drawnAreas != nullptr)
                drawnAreas->emplace_back(dx, dy, command.mSrc.mWidth, command.mSrc.mHeight);
            right = std::max(right, GlyphCoordinate(pen + advance + kern));
        }
        // A character cut short by the full pool is not counted.
        if (!poolFull)
            pen = right;
    }
    if (width != nullptr)
        *width = Trunc(static_cast<double>(pen) - x);

    const Color oldColor = g->GetColor();
    // Buckets are drawn from lowest to highest, so higher orders land on top.
    for (const FontRenderCommand* head : gFontRenderHeads) {
        for (const FontRenderCommand* command = head; command != nullptr; command = command->mNext) {
            // Restoring the mode after each command keeps the caller's mode for commands of mode
            // -1.
            const int oldMode = g->GetDrawMode();
            if (command->mMode != -1)
                g->SetDrawMode(command->mMode);
            g->SetColor(command->mColor);
            if (command->mImage != nullptr)
                g->DrawImagePart(command->mImage, command->mDest[0], command->mDest[1], command->mSrc);
            g->SetDrawMode(oldMode);
        }
    }
    g->SetColor(oldColor);
    g->SetColorizeImages(wasColorizing);
}

} // namespace Zest
