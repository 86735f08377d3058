// The textures of the images drawn in 3D. Each image gets a grid of power-of-two pieces
// whose sizes follow the device's limits; the grid is rebuilt when the image's size, flags
// or chosen format change, and refilled when its pixels change.

#include "framework/app/common/Assert.h"
#include "framework/app/common/CritSection.h"
#include "framework/directx/ComRelease.h"
#include "framework/directx/D3DInterface.h"
#include "framework/directx/D3DTextureFormats.h"
#include "framework/directx/DDInterface.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Zest {

using namespace DDraw;

namespace {

// Bytes of texture memory a palette is counted as.
constexpr int32_t kPaletteMemory = 1024;
constexpr int kPaletteEntries = 256;
// A texture side may be this many texels longer than what it holds before the side is cut
// into smaller pieces.
constexpr int kTolerableWaste = 64;
constexpr int kPieceTableSize = 1024;

bool IsPowerOfTwo(const int value) { return value > 0 && (value & (value - 1)) == 0; }

// The smallest power of two not below the value; 1 for 0 and 1.
int RoundUpToPowerOfTwo(const int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// For each side length below 1024, the piece side it is cut into: one texture when that
// wastes at most 64 texels, else the largest power of two whose remainder is small or is
// itself a power of two.
std::array<int, kPieceTableSize> BuildPieceTable()
{
    std::array<int, kPieceTableSize> table{};
    for (int side = 0; side < kPieceTableSize; ++side) {
        const int whole = RoundUpToPowerOfTwo(side);
        int piece = whole;
        if (whole - side > kTolerableWaste) {
            while (side % piece >= kTolerableWaste && !IsPowerOfTwo(side % piece))
                piece /= 2;
        }
        table[static_cast<size_t>(side)] = piece;
    }
    return table;
}

int PieceSide(const int side, const int maximum, const int minimum, const bool exact)
{
    ZEST_ASSERT(side >= 0 && maximum <= kPieceTableSize);
    static const std::array<int, kPieceTableSize> table = BuildPieceTable();
    int piece = maximum;
    if (side < maximum)
        piece = exact ? RoundUpToPowerOfTwo(side) : table[static_cast<size_t>(side)];
    return std::max(piece, minimum);
}

bool IsPalettised(const MemoryImage& image) { return image.mColorTable != nullptr && image.mColorIndices != nullptr; }

} // namespace

TextureData::~TextureData() { ReleaseTextures(); }

void TextureData::ReleaseTextures()
{
    for (TexturePiece& piece : mTextures)
        ReleaseAndNull(piece.mTexture);
    mTextures.clear();
    ReleaseAndNull(mPalette);
    mTexMemSize = 0;
}

void D3DInterface::GetTexturePieceSize(int& width, int& height, const bool exact, const int32_t flags)
{
    const bool roundUp = exact || (flags & kTextureFlagMinSubdivide) != 0;
    int pieceWidth = PieceSide(width, gMaxTextureWidth, gMinTextureWidth, roundUp);
    int pieceHeight = PieceSide(height, gMaxTextureHeight, gMinTextureHeight, roundUp);
    ZEST_ASSERT(pieceWidth > 0 && pieceHeight > 0 && gMaxTextureAspectRatio > 0);
    // The short side grows until the device accepts the texture's shape, but never past
    // the device's largest side: a piece larger than the grid's step would leave columns or
    // rows of the image without a texture.
    if (pieceHeight < pieceWidth) {
        while (pieceWidth > gMaxTextureAspectRatio * pieceHeight && pieceHeight < gMaxTextureHeight)
            pieceHeight *= 2;
    } else {
        while (pieceHeight > gMaxTextureAspectRatio * pieceWidth && pieceWidth < gMaxTextureWidth)
            pieceWidth *= 2;
    }
    pieceWidth = std::min(pieceWidth, std::max(gMaxTextureWidth, 1));
    pieceHeight = std::min(pieceHeight, std::max(gMaxTextureHeight, 1));
    width = pieceWidth;
    height = pieceHeight;
}

void D3DInterface::CreateTextureData(TextureData* data, const MemoryImage* image)
{
    const int imageWidth = image->mWidth;
    const int imageHeight = image->mHeight;
    int pieceWidth = imageWidth;
    int pieceHeight = imageHeight;
    GetTexturePieceSize(pieceWidth, pieceHeight, false, image->mTextureFlags);
    data->mTexPieceWidth = pieceWidth;
    data->mTexPieceHeight = pieceHeight;

    // The last column and row hold what is left over, in textures just large enough.
    int rightWidth = pieceWidth;
    int rightHeight = pieceHeight;
    if (imageWidth % pieceWidth > 0) {
        rightWidth = imageWidth % pieceWidth;
        GetTexturePieceSize(rightWidth, rightHeight, true, image->mTextureFlags);
    }
    int bottomWidth = pieceWidth;
    int bottomHeight = pieceHeight;
    if (imageHeight % pieceHeight > 0) {
        bottomHeight = imageHeight % pieceHeight;
        GetTexturePieceSize(bottomWidth, bottomHeight, true, image->mTextureFlags);
    }
    int cornerWidth = rightWidth;
    int cornerHeight = bottomHeight;
    GetTexturePieceSize(cornerWidth, cornerHeight, true, image->mTextureFlags);

    data->mTexVecWidth = (imageWidth + pieceWidth - 1) / pieceWidth;
    data->mTexVecHeight = (imageHeight + pieceHeight - 1) / pieceHeight;
    const int columns = data->mTexVecWidth;
    const int rows = data->mTexVecHeight;
    ZEST_ASSERT(data->mTextures.empty());
    data->mTextures.assign(static_cast<size_t>(columns * rows), TexturePiece{nullptr, pieceWidth, pieceHeight});
    if (columns > 0 && rows > 0) {
        for (int row = 0; row < rows; ++row)
            data->mTextures[static_cast<size_t>(row * columns + columns - 1)] = {nullptr, rightWidth, rightHeight};
        for (int column = 0; column < columns; ++column)
            data->mTextures[static_cast<size_t>((rows - 1) * columns + column)] = {nullptr, bottomWidth, bottomHeight};
        data->mTextures.back() = {nullptr, cornerWidth, cornerHeight};
    }
    data->mMaxTotalU = static_cast<float>(imageWidth) / static_cast<float>(pieceWidth);
    data->mMaxTotalV = static_cast<float>(imageHeight) / static_cast<float>(pieceHeight);
}

void D3DInterface::CreateTextures(TextureData* data, MemoryImage* image)
{
    // The bits must exist and the transparency flags be current before the format is chosen.
    image->DeleteSoftwareBuffers();
    image->CommitBits();
    const int32_t flags = image->mTextureFlags;

    int32_t format = kPixelFormatA8R8G8B8;
    if (!image->mHasAlpha && !image->mHasTrans && (gSupportedPixelFormats & kPixelFormatR5G6B5) != 0 &&
        (flags & kTextureFlagNoR5G6B5) == 0)
        format = kPixelFormatR5G6B5;

    IDirectDrawPalette* palette = nullptr;
    if (IsPalettised(*image) && (gSupportedPixelFormats & kPixelFormatPalette8) != 0) {
        std::array<PALETTEENTRY, kPaletteEntries> entries{};
        for (int i = 0; i < kPaletteEntries; ++i) {
            const uint32_t argb = image->mColorTable[i];
            entries[static_cast<size_t>(i)] = PALETTEENTRY{static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8),
                                                           static_cast<BYTE>(argb), static_cast<BYTE>(argb >> 24)};
        }
        if (Win32::SUCCEEDED(
                mDD->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries.data(), &palette, nullptr))) {
            format = kPixelFormatPalette8;
        } else {
            // The device lists the format but DirectDraw cannot make its palettes: stop trying.
            gSupportedPixelFormats &= ~static_cast<uint32_t>(kPixelFormatPalette8);
            palette = nullptr;
        }
    }
    if (format == kPixelFormatA8R8G8B8) {
        if ((flags & kTextureFlagPreferA4R4G4B4) != 0 && (gSupportedPixelFormats & kPixelFormatA4R4G4B4) != 0)
            format = kPixelFormatA4R4G4B4;
        else if ((gSupportedPixelFormats & kPixelFormatA8R8G8B8) == 0)
            format = kPixelFormatA4R4G4B4;
    }

    const bool rebuild = data->mWidth != image->mWidth || data->mHeight != image->mHeight ||
                         data->mPixelFormat != format || data->mImageFlags != flags;
    if (rebuild) {
        data->ReleaseTextures();
        data->mPixelFormat = format;
        data->mImageFlags = flags;
        CreateTextureData(data, image);
    }
    // A palette is made at every upload of a palettised image: the one of the last upload
    // goes, and every piece takes the new one, which matches the indices written below.
    // The memory counts one palette at a time.
    if (data->mPalette != nullptr)
        data->mTexMemSize -= kPaletteMemory;
    ReleaseAndNull(data->mPalette);
    data->mPalette = palette;
    if (palette != nullptr)
        data->mTexMemSize += kPaletteMemory;

    size_t index = 0;
    for (int y = 0; y < image->mHeight; y += data->mTexPieceHeight) {
        for (int x = 0; x < image->mWidth; x += data->mTexPieceWidth) {
            ZEST_ASSERT(index < data->mTextures.size());
            TexturePiece& piece = data->mTextures[index++];
            if (rebuild) {
                piece.mTexture = CreateTextureSurface(piece.mWidth, piece.mHeight, format);
                if (piece.mTexture == nullptr) {
                    data->mPixelFormat = 0;
                    return;
                }
                data->mTexMemSize += piece.mWidth * piece.mHeight * BytesPerTexel(format);
            }
            ZEST_ASSERT(piece.mTexture != nullptr);
            if (palette != nullptr)
                CheckDXError(piece.mTexture->SetPalette(palette), "SetPalette Texture");
            // A piece left unfilled cannot stand for the picture: the upload counts as failed,
            // so that the image keeps its pixels and the next draw uploads again.
            if (!CopyImageToTexture(piece.mTexture, image, x, y, piece.mWidth, piece.mHeight, format)) {
                data->mPixelFormat = 0;
                return;
            }
        }
    }
    data->mWidth = image->mWidth;
    data->mHeight = image->mHeight;
    data->mBitsChangedCount = image->mBitsChangedCount;
    data->mPixelFormat = format;
}

IDirectDrawSurface7* D3DInterface::CreateTextureSurface(const int width, const int height, const int32_t formatBit)
{
    // The texture about to be made may replace the one bound to the stage.
    if (CheckDXError(mD3DDevice->SetTexture(0, nullptr), "SetTexture NULL"))
        return nullptr;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.ddsCaps.dwCaps2 = DDSCAPS2_D3DTEXTUREMANAGE;
    desc.ddpfPixelFormat = MakeDDPixelFormat(formatBit);
    IDirectDrawSurface7* texture = nullptr;
    // Not an error of the frame: the draw that asked is skipped and the next one retries.
    if (Win32::FAILED(mDD->CreateSurface(&desc, &texture, nullptr)))
        return nullptr;
    return texture;
}

bool D3DInterface::CopyImageToTexture(IDirectDrawSurface7* surface, MemoryImage* image, const int x, const int y,
                                      const int textureWidth, const int textureHeight, const int32_t formatBit)
{
    ZEST_ASSERT(surface != nullptr);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    if (CheckDXError(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), "Lock Texture"))
        return false;

    const int width = std::min(textureWidth, image->mWidth - x);
    const int height = std::min(textureHeight, image->mHeight - y);
    if (width > 0 && height > 0) {
        const bool palettised = IsPalettised(*image);
        ZEST_ASSERT(palettised || formatBit != kPixelFormatPalette8);
        const uint32_t* const bits = palettised ? nullptr : image->GetBits();
        ZEST_ASSERT(palettised || bits != nullptr);
        const int bytes = BytesPerTexel(formatBit);
        auto* const texels = static_cast<uint8_t*>(desc.lpSurface);
        for (int row = 0; row < height; ++row) {
            const size_t source = static_cast<size_t>(y + row) * static_cast<size_t>(image->mWidth) + x;
            uint8_t* at = texels + static_cast<ptrdiff_t>(row) * desc.lPitch;
            uint32_t texel = 0;
            for (int column = 0; column < width; ++column, at += bytes) {
                if (formatBit == kPixelFormatPalette8)
                    texel = image->mColorIndices[source + column];
                else if (palettised)
                    texel = TexelFromArgb(image->mColorTable[image->mColorIndices[source + column]], formatBit);
                else
                    texel = TexelFromArgb(bits[source + column], formatBit);
                std::memcpy(at, &texel, static_cast<size_t>(bytes));
            }
            // Filtering at the image's right edge reads one texel further.
            if (width < textureWidth)
                std::memcpy(at, &texel, static_cast<size_t>(bytes));
        }
        if (height < textureHeight) {
            uint8_t* const lastRow = texels + static_cast<ptrdiff_t>(height - 1) * desc.lPitch;
            std::memcpy(lastRow + desc.lPitch, lastRow, static_cast<size_t>(desc.lPitch));
        }
    }
    CheckDXError(surface->Unlock(nullptr), "Texture Unlock");
    return true;
}

void D3DInterface::CheckTextureData(TextureData* data, MemoryImage* image)
{
    if (data->mPixelFormat == 0 || data->mWidth != image->mWidth || data->mHeight != image->mHeight ||
        data->mBitsChangedCount != image->mBitsChangedCount || data->mImageFlags != image->mTextureFlags)
        CreateTextures(data, image);
}

bool D3DInterface::CreateImageTexture(MemoryImage* image)
{
    ZEST_ASSERT(image != nullptr);
    // Only an image of the application tells the renderer when it dies; another would leave
    // its textures, and a dangling entry, behind.
    if (image->mApp == nullptr)
        return false;
    const bool created = image->mTextureData == nullptr;
    if (created) {
        const CritLock lock(mDisplay->mCritSect);
        image->mTextureData = new TextureData;
        mImageSet.insert(image);
    }
    TextureData* const data = image->mTextureData;
    CheckTextureData(data, image);
    const bool usable = data->mPixelFormat != 0;
    // The textures now hold the picture, and an image that asks for it drops its pixels;
    // not after a failed upload, which would leave no copy at all.
    if (created && usable && image->mPurgeBits)
        image->PurgeBits();
    return usable;
}

IDirectDrawSurface7* D3DInterface::GetTexture(TextureData* data, const int x, const int y, int& width, int& height,
                                              float& uMin, float& vMin, float& uMax, float& vMax)
{
    ZEST_ASSERT(x >= 0 && x < data->mWidth && y >= 0 && y < data->mHeight);
    const size_t index =
        static_cast<size_t>((y / data->mTexPieceHeight) * data->mTexVecWidth + x / data->mTexPieceWidth);
    ZEST_ASSERT(index < data->mTextures.size());
    const TexturePiece& piece = data->mTextures[index];
    const int left = x % data->mTexPieceWidth;
    const int top = y % data->mTexPieceHeight;
    const int right = std::min(left + width, piece.mWidth);
    const int bottom = std::min(top + height, piece.mHeight);
    width = right - left;
    height = bottom - top;
    const auto pieceWidth = static_cast<float>(piece.mWidth);
    const auto pieceHeight = static_cast<float>(piece.mHeight);
    uMin = static_cast<float>(left) / pieceWidth;
    vMin = static_cast<float>(top) / pieceHeight;
    uMax = static_cast<float>(right) / pieceWidth;
    vMax = static_cast<float>(bottom) / pieceHeight;
    return piece.mTexture;
}

bool D3DInterface::RecoverBits(MemoryImage* image)
{
    const TextureData* const data = image->mTextureData;
    // Only textures filled from the image as it is now hold its picture; after a failed
    // upload some pieces do not exist.
    if (data == nullptr || data->mPixelFormat == 0 || data->mBitsChangedCount != image->mBitsChangedCount ||
        data->mWidth != image->mWidth || data->mHeight != image->mHeight)
        return false;

    const int32_t format = data->mPixelFormat;
    std::array<PALETTEENTRY, kPaletteEntries> palette{};
    if (format == kPixelFormatPalette8) {
        ZEST_ASSERT(data->mPalette != nullptr);
        if (CheckDXError(data->mPalette->GetEntries(0, 0, kPaletteEntries, palette.data()), "Palette GetEntries"))
            return false;
    }
    uint32_t* const bits = image->GetBits();
    const int bytes = BytesPerTexel(format);
    for (int row = 0; row < data->mTexVecHeight; ++row) {
        for (int column = 0; column < data->mTexVecWidth; ++column) {
            const TexturePiece& piece = data->mTextures[static_cast<size_t>(row * data->mTexVecWidth + column)];
            DDSURFACEDESC2 desc{};
            desc.dwSize = sizeof(desc);
            if (CheckDXError(piece.mTexture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr),
                             "Lock Texture"))
                return false;
            const int left = column * data->mTexPieceWidth;
            const int top = row * data->mTexPieceHeight;
            const int width = std::min(image->mWidth - left, piece.mWidth);
            const int height = std::min(image->mHeight - top, piece.mHeight);
            for (int y = 0; y < height; ++y) {
                const uint8_t* at = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
                uint32_t* const target = bits + static_cast<size_t>(top + y) * static_cast<size_t>(image->mWidth) + left;
                for (int x = 0; x < width; ++x, at += bytes) {
                    uint32_t texel = 0;
                    std::memcpy(&texel, at, static_cast<size_t>(bytes));
                    if (format == kPixelFormatPalette8) {
                        const PALETTEENTRY& entry = palette[texel];
                        target[x] = (static_cast<uint32_t>(entry.peFlags) << 24) |
                                    (static_cast<uint32_t>(entry.peRed) << 16) |
                                    (static_cast<uint32_t>(entry.peGreen) << 8) | entry.peBlue;
                    } else {
                        target[x] = ArgbFromTexel(texel, format);
                    }
                }
            }
            CheckDXError(piece.mTexture->Unlock(nullptr), "Texture Unlock");
        }
    }
    return true;
}

void D3DInterface::DeleteTextureData(MemoryImage* image)
{
    delete image->mTextureData;
    image->mTextureData = nullptr;
}

void D3DInterface::RemoveImage(MemoryImage* image)
{
    if (image->mTextureData == nullptr)
        return;
    const CritLock lock(mDisplay->mCritSect);
    DeleteTextureData(image);
    mImageSet.erase(image);
}

const char* TextureFormatName(const int32_t pixelFormat)
{
    switch (pixelFormat) {
    case kPixelFormatA8R8G8B8:
        return "A8R8G8B8";
    case kPixelFormatA4R4G4B4:
        return "A4R4G4B4";
    case kPixelFormatR5G6B5:
        return "R5G6B5";
    case kPixelFormatPalette8:
        return "Palette8";
    default:
        return "";
    }
}

} // namespace Zest
