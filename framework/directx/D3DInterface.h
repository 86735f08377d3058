#pragma once
// The Direct3D 7 half of the display. The display makes one with itself, starts it on its
// own DirectDraw objects when 3D drawing is on and cleans it up with itself. Images drawn
// on the 3D screen are uploaded into grids of power-of-two textures (TextureData) and
// drawn as textured quads and triangles of transformed and lit vertices; the frame's scene
// opens at the first draw (PreDraw) and closes when the display presents (Flush).
//
// Every failed Direct3D step that is tested is kept as "step: name" in gD3DErrorString
// until the frame ends, and in the settings value "Test3D\RuntimeError".

#include "framework/graphics/Color.h"
#include "framework/graphics/Geometry.h"
#include "framework/graphics/TriVertex.h"
#include "platform/ddraw/D3D.h"

#include <atomic>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Zest {

class DDInterface;
class Image;
class Matrix3;
class MemoryImage;

// Texture formats, as bits of a mask: what the device accepts and what an image's
// textures are made in. 0 is no format.
constexpr int32_t kPixelFormatA8R8G8B8 = 1;
constexpr int32_t kPixelFormatA4R4G4B4 = 2;
constexpr int32_t kPixelFormatR5G6B5 = 4;
constexpr int32_t kPixelFormatPalette8 = 8;
constexpr std::array<int32_t, 4> kTexturePixelFormats = {kPixelFormatA8R8G8B8, kPixelFormatA4R4G4B4,
                                                         kPixelFormatR5G6B5, kPixelFormatPalette8};
// "A8R8G8B8" and so on; the empty string for anything but one format's bit.
const char* TextureFormatName(int32_t pixelFormat);

// Texture flags of an image (MemoryImage::mTextureFlags), from the resource manifest.
constexpr int32_t kTextureFlagMinSubdivide = 1; // pieces rounded up to a power of two
constexpr int32_t kTextureFlagPreferA4R4G4B4 = 4;
constexpr int32_t kTextureFlagNoR5G6B5 = 8;

// Smallest and largest texture sides the device accepts, and the largest ratio of a
// texture's long side to its short one; set when the device starts.
extern int32_t gMinTextureWidth;
extern int32_t gMinTextureHeight;
extern int32_t gMaxTextureWidth;
extern int32_t gMaxTextureHeight;
extern int32_t gMaxTextureAspectRatio;
// The texture formats the device accepts (an OR of the kPixelFormat bits).
extern uint32_t gSupportedPixelFormats;
// Stage 0 currently filters linearly.
extern bool gLinearFilter;
// The last PreDraw could not set the render target; the application asks about keeping 3D
// at exit while it is set, and clears it when a presentation fails.
extern std::atomic<bool> gD3DRenderTargetFailed;
// The last Direct3D step that failed during the current frame ("step: name"); empty when
// none.
extern std::string gD3DErrorString;

// One texture of an image's grid.
struct TexturePiece {
    DDraw::IDirectDrawSurface7* mTexture = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

// An image's textures: a grid of pieces, row by row, in one pixel format.
struct TextureData {
    TextureData() = default;
    ~TextureData();
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;

    // Releases every piece's texture and the palette.
    void ReleaseTextures();

    std::vector<TexturePiece> mTextures;
    DDraw::IDirectDrawPalette* mPalette = nullptr;
    // The image's size the grid was last filled for.
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mTexVecWidth = 0;
    int32_t mTexVecHeight = 0;
    int32_t mTexPieceWidth = 64;
    int32_t mTexPieceHeight = 64;
    int32_t mBitsChangedCount = 0;
    // Bytes of texture memory the pieces (and a palette) take.
    int32_t mTexMemSize = 0;
    // The image's extent measured in regular pieces.
    float mMaxTotalU = 0.0f;
    float mMaxTotalV = 0.0f;
    // The pieces' format bit; 0 when the last upload failed.
    int32_t mPixelFormat = 0;
    int32_t mImageFlags = 0;
};

class D3DInterface {
public:
    // The renderer of the display: it reaches the application and the display lock through
    // it.
    explicit D3DInterface(DDInterface* display);
    virtual ~D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    // Starts the device on the display's draw surface; false with gD3DErrorString set when
    // it cannot.
    bool InitFromDDInterface(DDInterface* display);
    bool InitD3D();
    // On a new device: reads its texture limits and formats, sets the viewport and clears the
    // render target; false when the device cannot describe itself.
    bool SetupDevice();
    // The viewport becomes the window's client area.
    void UpdateViewport();
    // Opens the frame's scene when none is open; false when nothing may be drawn now.
    bool PreDraw();
    // Ends the open scene, so that other drawing on the surface comes after it, and forgets
    // the frame's error text.
    void Flush();
    // True when the result is a failure, after keeping "step: name".
    bool CheckDXError(Win32::HRESULT result, const char* step);
    void SetLinearFilter(bool linear);
    // Drops every image's textures and the device.
    void Cleanup();

    static DDraw::DDPIXELFORMAT MakeDDPixelFormat(int32_t formatBit);
    // The format's bit, or 0 for a format none of the bits describes.
    static int32_t GetDDPixelFormatBit(const DDraw::DDPIXELFORMAT& format);
    static Win32::HRESULT EnumTextureFormatsCallback(DDraw::DDPIXELFORMAT* format, void* context);

    // Textures.
    // Makes sure the image has current textures; true when they are usable.
    bool CreateImageTexture(MemoryImage* image);
    // Uploads the image again when it changed since its textures were filled.
    void CheckTextureData(TextureData* data, MemoryImage* image);
    // Chooses the format, rebuilds the grid when the image's size, format or flags changed
    // and fills every piece; mPixelFormat 0 when a texture could not be made or filled.
    void CreateTextures(TextureData* data, MemoryImage* image);
    // The grid of pieces for the image's size and flags; no textures yet.
    static void CreateTextureData(TextureData* data, const MemoryImage* image);
    // A managed texture of that size and format; null when it cannot be made.
    DDraw::IDirectDrawSurface7* CreateTextureSurface(int width, int height, int32_t formatBit);
    // Fills a texture from the image point (x, y); a texture reaching past the image repeats
    // the image's last column and row once. False when the texture could not be locked.
    bool CopyImageToTexture(DDraw::IDirectDrawSurface7* surface, MemoryImage* image, int x, int y,
                            int textureWidth, int textureHeight, int32_t formatBit);
    // The piece size of an image (or a remainder) of width x height, written back.
    static void GetTexturePieceSize(int& width, int& height, bool exact, int32_t flags);
    // The piece under the image point (x, y): the drawable width and height from there
    // (limited by the piece and by what was asked) and the texture coordinates.
    static DDraw::IDirectDrawSurface7* GetTexture(TextureData* data, int x, int y, int& width, int& height,
                                                  float& uMin, float& vMin, float& uMax, float& vMax);
    // Reads the textures back into the image's bits; false when they are not current.
    bool RecoverBits(MemoryImage* image);
    // Drops the image's textures and clears its texture data.
    void RemoveImage(MemoryImage* image);

    // Drawing (positions in draw-buffer pixels, source rectangles in the image's pixels).
    void Blt(Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
             bool linearFilter = false);
    void BltAtFloat(Image* image, float x, float y, const Rect& srcRect, const Rect* clipRect, const Color& color,
                    int drawMode);
    void BltMirror(Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode);
    void BltStretched(Image* image, const Rect& destRect, const Rect& srcRect, const Rect* clipRect,
                      const Color& color, int drawMode, bool fastStretch, bool mirror = false);
    void BltRotated(Image* image, float x, float y, const Rect* clipRect, const Color& color, int drawMode,
                    float centerX, float centerY, const Rect& srcRect, double angle);
    void BltTransformed(Image* image, const Rect* clipRect, const Color& color, int drawMode, const Rect& srcRect,
                        const Matrix3& transform, bool linearFilter, float x = 0.0f, float y = 0.0f,
                        bool center = false);
    void DrawLine(const Color& color, int drawMode, double x1, double y1, double x2, double y2);
    void FillRect(const Rect& rect, const Color& color, int drawMode);
    void FillPoly(const Point* points, int count, const Rect* clipRect, const Color& color, int drawMode, int offsetX,
                  int offsetY);
    void DrawTrianglesTex(const TriVertex (*triangles)[3], int count, const Color& color, int drawMode,
                          Image* texture, float x, float y, bool linearBlend);

    // A vertex list of the clipper: room for 100 vertices in the object, on the heap beyond.
    class VertexList {
    public:
        VertexList() = default;
        ~VertexList();
        VertexList(const VertexList& other);
        VertexList& operator=(const VertexList& other);

        void push_back(const DDraw::D3DTLVERTEX& vertex);
        void clear() { mSize = 0; }
        int size() const { return mSize; }
        DDraw::D3DTLVERTEX* data() { return mVerts; }
        DDraw::D3DTLVERTEX& operator[](int i) { return mVerts[i]; }
        const DDraw::D3DTLVERTEX& operator[](int i) const { return mVerts[i]; }

    private:
        static constexpr int kInlineCapacity = 100;
        DDraw::D3DTLVERTEX mInline[kInlineCapacity];
        DDraw::D3DTLVERTEX* mVerts = mInline;
        int mSize = 0;
        int mCapacity = kInlineCapacity;
    };

    // Clips the polygon in place to the clip rectangle (left and top edges inside, right and
    // bottom edges outside).
    static void ClipToRect(VertexList& list, const Rect& clipRect);
    // Clips the polygon in place to the texture square (0 <= tu, tv < 1).
    static void ClipToTextureSpace(VertexList& list);

    Win32::HWND mHWnd = nullptr;
    int32_t mWidth = 640;
    int32_t mHeight = 480;
    DDraw::IDirectDraw7* mDD = nullptr;
    DDraw::IDirectDrawSurface7* mDDSDrawSurface = nullptr;
    DDraw::IDirect3D7* mD3D = nullptr;
    DDraw::IDirect3DDevice7* mD3DDevice = nullptr;
    DDraw::D3DVIEWPORT7 mViewport{};
    bool mSceneBegun = false;
    // Every image holding a TextureData this interface made; changed under the display lock.
    std::set<MemoryImage*> mImageSet;

private:
    // The drawing steps.
    void SetupDrawMode(int drawMode);
    // The preamble of an image draw: the scene, the image's textures, the blend and the
    // filter; null when nothing may be drawn.
    TextureData* PrepareImageDraw(Image* image, int drawMode, bool linearFilter);
    // The preamble of an untextured draw; false when nothing may be drawn.
    bool PrepareShapeDraw(int drawMode);
    void BltTextureData(TextureData* data, float x, float y, const Rect& srcRect, Win32::DWORD color);
    void BltTransformedPieces(TextureData* data, const Matrix3& transform, const Rect* clipRect, float x, float y,
                              bool center, const Rect& srcRect, Win32::DWORD color);
    void DrawPolyClipped(const VertexList& list, const Rect& clipRect);
    void DrawTrianglesTexPieces(TextureData* data, const TriVertex (*triangles)[3], int count, Win32::DWORD color,
                                float x, float y);
    // Binds the texture to stage 0, recording a failure under the step.
    void SetTexture(DDraw::IDirectDrawSurface7* texture, const char* step);
    void DrawPrimitive(DDraw::D3DPRIMITIVETYPE type, DDraw::D3DTLVERTEX* vertices, int count, const char* step);
    // Drops the image's texture data without the display lock.
    static void DeleteTextureData(MemoryImage* image);

    DDInterface* const mDisplay;
};

} // namespace Zest
