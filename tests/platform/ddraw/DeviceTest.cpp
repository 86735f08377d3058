// The software 3D device as the display back end meets it: made from the DirectDraw
// object's Direct3D face on a surface made for 3D, drawing transformed and lit vertices at
// once into that surface. Pictures are read back through a lock; coverage is counted by
// drawing with (one, one) blending, so a pixel lit twice shows as a 2.

#include "platform/ddraw/D3D.h"
#include "tests/platform/ddraw/StandInFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DDraw;
using Tests::PixelPicture;
using Tests::Ref;
using Tests::References;
using Tests::StandInTest;

// Description flags for a surface given by caps, width and height; MakeTarget and MakeTexture add
// DDSD_PIXELFORMAT.
constexpr DWORD kSized = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
// An offscreen surface that also carries the 3D-device cap, which CreateDevice and SetRenderTarget
// require of a target, as the tests with the flat surface show.
constexpr DWORD kTargetCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
// Opaque white, the default vertex colour; drawn untextured with blending off it gives a white
// pixel.
constexpr uint32_t kWhite = 0xFFFFFFFF;

// What (one, one) blending adds for one coverage of this diffuse colour: about 0x40 in
// each channel, so that up to three coverings stay apart.
constexpr uint32_t kCountColor = 0x00404040;

// Fills the D3DTLVERTEX fields in order: screen x and y, depth 0, reciprocal w 1, the diffuse
// colour, no specular, then texture coordinates u and v.
D3DTLVERTEX Vertex(const float x, const float y, const uint32_t color = kWhite, const float u = 0.0f,
                   const float v = 0.0f)
{
    return {x, y, 0.0f, 1.0f, color, 0, u, v};
}

// The pixels x..x+width-1, y..y+height-1 as a 4-vertex strip with its corners on the
// half-pixel grid, clockwise on the screen, the texture coordinates spanning u0..u1, v0..v1.
std::vector<D3DTLVERTEX> PixelQuad(const int x, const int y, const int width, const int height,
                                   const uint32_t color = kWhite, const float u0 = 0.0f, const float v0 = 0.0f,
                                   const float u1 = 1.0f, const float v1 = 1.0f)
{
    // Pixel centres lie on whole coordinates, so corners half a pixel outside enclose exactly the
    // wanted centres: PixelQuad(1, 2, 3, 3) spans 0.5..3.5 by 1.5..4.5 and lights columns 1..3,
    // rows 2..4.
    const float left = static_cast<float>(x) - 0.5f;
    const float top = static_cast<float>(y) - 0.5f;
    const float right = left + static_cast<float>(width);
    const float bottom = top + static_cast<float>(height);
    // Order top-left, top-right, bottom-left, bottom-right: as a strip its first triangle turns
    // clockwise on a screen whose y grows downward, which the device's default cull mode keeps.
    return {Vertex(left, top, color, u0, v0), Vertex(right, top, color, u1, v0), Vertex(left, bottom, color, u0, v1),
            Vertex(right, bottom, color, u1, v1)};
}

// Each channel of the two colours (alpha ignored) within `tolerance`.
::testing::AssertionResult ColorNear(const uint32_t actual, const uint32_t expected, const int tolerance)
{
    // Checks blue, green and red in turn at shifts 0, 8 and 16, and reports the first channel that
    // differs by more than the tolerance.
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << (actual & 0xFFFFFF) << " is not within "
                                                 << std::dec << tolerance << " of 0x" << std::hex
                                                 << (expected & 0xFFFFFF);
    }
    return ::testing::AssertionSuccess();
}

// The 16-bit pixel of an 0xAARRGGBB colour: the top bits of each channel.
uint32_t Narrow565(const uint32_t argb)
{
    // 0xFFFF8040 narrows to 0xFC08: red 0xFF keeps its top 5 bits as 0xF800, green 0x80 its top 6
    // as 0x0400, blue 0x40 its top 5 as 0x0008.
    return ((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F);
}
uint32_t Narrow555(const uint32_t argb)
{
    // Five bits per channel; bit 15 stays 0, and the 16-bit test ORs its own spare bit in
    // separately.
    return ((argb >> 9) & 0x7C00) | ((argb >> 6) & 0x03E0) | ((argb >> 3) & 0x001F);
}

std::string Text(const D3DVIEWPORT7& viewport)
{
    // Formats a viewport as "x,y wxh", so a failed comparison prints readably.
    return std::to_string(viewport.dwX) + "," + std::to_string(viewport.dwY) + " " + std::to_string(viewport.dwWidth) +
           "x" + std::to_string(viewport.dwHeight);
}

bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b)
{
    // Compares only the flags, bit count and four masks; other fields of the format are not looked
    // at.
    return a.dwFlags == b.dwFlags && a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask &&
           a.dwGBitMask == b.dwGBitMask && a.dwBBitMask == b.dwBBitMask && a.dwRGBAlphaBitMask == b.dwRGBAlphaBitMask;
}

class DeviceTest : public StandInTest {
protected:
    // The target's side in pixels; Picture, Coverage and every y * kSide + x index assume an 8 x 8
    // target.
    static constexpr int kSide = 8;

    void SetUp() override
    {
        StandInTest::SetUp();
        // Stops if the base set-up failed, so nothing below runs on a failed base.
        if (HasFatalFailure())
            return;
        mDirectDraw = MakeWindowedDirectDraw();
        void* direct3D = nullptr;
        // The Direct3D face comes from the DirectDraw object; QueryInterface hands back a
        // reference that the Ref takes over.
        ASSERT_EQ(mDirectDraw->QueryInterface(IID_IDirect3D7, &direct3D), DD_OK);
        mDirect3D.reset(static_cast<IDirect3D7*>(direct3D));
        // The target and device every test starts with; tests that need fresh states replace
        // mDevice.
        mTarget = MakeTarget(kSide, kSide);
        mDevice = MakeDevice(mTarget.get());
        ASSERT_NE(mDevice, nullptr);
    }

    void TearDown() override
    {
        // Released device first, then target, Direct3D and DirectDraw, all before the base
        // tear-down runs.
        mDevice.reset();
        mTarget.reset();
        mDirect3D.reset();
        mDirectDraw.reset();
        StandInTest::TearDown();
    }

    Ref<IDirectDrawSurface7> MakeTarget(const int width, const int height,
                                        const DDPIXELFORMAT& format = Tests::kX8R8G8B8,
                                        const DWORD caps = kTargetCaps)
    {
        // Defaults to a 32-bit X8R8G8B8 surface with the 3D cap; other formats and caps serve the
        // refusal tests.
        DDSURFACEDESC2 description = Description(kSized | DDSD_PIXELFORMAT, caps, width, height);
        description.ddpfPixelFormat = format;
        return MakeSurface(mDirectDraw.get(), description);
    }

    Ref<IDirect3DDevice7> MakeDevice(IDirectDrawSurface7* target)
    {
        IDirect3DDevice7* device = nullptr;
        // EXPECT rather than ASSERT, so a refused creation returns a null Ref that callers check.
        EXPECT_EQ(mDirect3D->CreateDevice(IID_IDirect3DHALDevice, target, &device), D3D_OK);
        return Ref<IDirect3DDevice7>(device);
    }

    // A texture of `words` row by row: 0xAARRGGBB for A8R8G8B8, 16-bit pixels for A4R4G4B4.
    Ref<IDirectDrawSurface7> MakeTexture(const int width, const int height, const std::vector<uint32_t>& words,
                                         const DDPIXELFORMAT& format = Tests::kA8R8G8B8)
    {
        DDSURFACEDESC2 description = Description(kSized | DDSD_PIXELFORMAT, DDSCAPS_TEXTURE, width, height);
        description.ddpfPixelFormat = format;
        // Filled through Draw, one word per pixel taken row by row from `words`, which must hold
        // width * height entries; a texture that fails to be made is returned null and left
        // unfilled.
        Ref<IDirectDrawSurface7> texture = MakeSurface(mDirectDraw.get(), description);
        if (texture != nullptr)
            Draw(texture.get(), [&](const int x, const int y) { return words[static_cast<size_t>(y * width + x)]; });
        return texture;
    }

    // The 32-bit target's pixels as opaque 0xAARRGGBB: its spare byte says nothing.
    static std::vector<uint32_t> ReadArgb(IDirectDrawSurface7* target)
    {
        // Read gives the raw 32-bit pixels; forcing the top byte to 0xFF makes pictures comparable
        // whatever the device wrote there.
        std::vector<uint32_t> pixels = Read(target);
        for (uint32_t& pixel : pixels)
            pixel |= 0xFF000000;
        return pixels;
    }
    std::vector<uint32_t> Picture() const { return ReadArgb(mTarget.get()); }

    std::vector<uint32_t> Expected(const PixelPicture& picture) const
    {
        // Forces the same top byte on the expected picture, so it compares with Picture().
        return Pixels(kSide, kSide, [&](const int x, const int y) { return picture(x, y) | 0xFF000000; });
    }

    // How many times each pixel was drawn with kCountColor added: '.' for none.
    std::vector<std::string> Coverage() const
    {
        const std::vector<uint32_t> pixels = Picture();
        std::vector<std::string> rows(kSide, std::string(kSide, '.'));
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // The blue byte rounded to the nearest multiple of 0x40 counts coverings: 0x40
                // reads 1, 0x80 reads 2, 0xC0 reads 3, and errors up to 0x1F either side still
                // round to the right count.
                const uint32_t count = ((pixels[static_cast<size_t>(y * kSide + x)] & 0xFF) + 0x20) / 0x40;
                if (count != 0)
                    rows[y][x] = static_cast<char>('0' + count);
            }
        }
        return rows;
    }

    // Clears the target to black and adds kCountColor wherever drawn.
    void StartCounting()
    {
        // A black start plus (one, one) blending makes each covering of a kCountColor draw add
        // 0x40 per channel.
        ClearTarget(0);
        SetBlend(D3DBLEND_ONE, D3DBLEND_ONE);
    }

    void ClearTarget(const uint32_t color)
    {
        // Clears through the device with no rectangles; the viewport test shows this clears only
        // inside the viewport.
        ASSERT_EQ(mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, color, 0.0f, 0), D3D_OK);
    }

    void SetBlend(const DWORD source, const DWORD destination)
    {
        // Turns blending on as well, so the pair takes effect; tests that want blending off set
        // the enable state afterwards.
        ASSERT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1), D3D_OK);
        ASSERT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, source), D3D_OK);
        ASSERT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, destination), D3D_OK);
    }

    void SetLinearFilter()
    {
        // Linear for both magnification and minification, so every scale is filtered.
        ASSERT_EQ(mDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR), D3D_OK);
        ASSERT_EQ(mDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFG_LINEAR), D3D_OK);
    }

    // One primitive inside its own scene; the draw's result.
    HRESULT DrawInScene(const D3DPRIMITIVETYPE type, std::vector<D3DTLVERTEX> vertices)
    {
        // Each call is its own scene: BeginScene and EndScene must succeed, while the draw's
        // result is returned for the caller to compare. The vertices are taken by value, so a
        // brace list can be passed and data() gives the writable pointer DrawPrimitive takes.
        EXPECT_EQ(mDevice->BeginScene(), D3D_OK);
        const HRESULT result = mDevice->DrawPrimitive(type, D3DFVF_TLVERTEX, vertices.data(),
                                                      static_cast<DWORD>(vertices.size()), D3DDP_WAIT);
        EXPECT_EQ(mDevice->EndScene(), D3D_OK);
        return result;
    }

    Ref<IDirectDraw7> mDirectDraw;
    Ref<IDirect3D7> mDirect3D;
    Ref<IDirectDrawSurface7> mTarget;
    Ref<IDirect3DDevice7> mDevice;
};

// Triangles that share an edge or a vertex light the pixel centres on it once, and centres
// on the outer left and top edges belong to the shape while those on the right and bottom
// do not.
TEST_F(DeviceTest, TrianglesSharingEdgesLightEachPixelOnce)
{
    // Vertices at x 1 and 7, y 1 and 5 put pixel centres on all four edges; the top-left rule
    // keeps columns 1..6 and rows 1..4, so every split of that rectangle below must give this
    // picture.
    const std::vector<std::string> corners1to7by1to5 = {
        "........", //
        ".111111.", //
        ".111111.", //
        ".111111.", //
        ".111111.", //
        "........", //
        "........", //
        "........", //
    };
    // Short alias for the counting colour in the vertex lists.
    const uint32_t c = kCountColor;
    const struct {
        const char* name;
        D3DPRIMITIVETYPE type;
        std::vector<D3DTLVERTEX> vertices;
        std::vector<std::string> expected;
    } cases[] = {
        {"quad on the half-pixel grid",
         D3DPT_TRIANGLESTRIP,
         PixelQuad(1, 2, 3, 3, c),
         {"........", "........", ".111....", ".111....", ".111....", "........", "........", "........"}},
        {"quad over the whole target", D3DPT_TRIANGLESTRIP, PixelQuad(0, 0, kSide, kSide, c),
         std::vector<std::string>(kSide, std::string(kSide, '1'))},
        {"quad split along a diagonal through pixel centres",
         D3DPT_TRIANGLELIST,
         {Vertex(1, 1, c), Vertex(7, 1, c), Vertex(1, 5, c), Vertex(7, 1, c), Vertex(7, 5, c), Vertex(1, 5, c)},
         corners1to7by1to5},
        {"two quads sharing a column of centres",
         D3DPT_TRIANGLELIST,
         {Vertex(1, 1, c), Vertex(4, 1, c), Vertex(1, 5, c), Vertex(4, 1, c), Vertex(4, 5, c), Vertex(1, 5, c),
          Vertex(4, 1, c), Vertex(7, 1, c), Vertex(4, 5, c), Vertex(7, 1, c), Vertex(7, 5, c), Vertex(4, 5, c)},
         corners1to7by1to5},
        {"strip of four triangles",
         D3DPT_TRIANGLESTRIP,
         {Vertex(1, 1, c), Vertex(7, 1, c), Vertex(1, 3, c), Vertex(7, 3, c), Vertex(1, 5, c), Vertex(7, 5, c)},
         corners1to7by1to5},
        {"fan around a pixel centre",
         D3DPT_TRIANGLEFAN,
         {Vertex(4, 3, c), Vertex(1, 1, c), Vertex(7, 1, c), Vertex(7, 5, c), Vertex(1, 5, c), Vertex(1, 1, c)},
         corners1to7by1to5},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Restarts from a black target each case, so counts never carry over.
        StartCounting();
        ASSERT_EQ(DrawInScene(test.type, test.vertices), D3D_OK);
        // A centre on a shared edge drawn by both triangles shows as '2', and one dropped by both
        // as '.'.
        EXPECT_EQ(Coverage(), test.expected);
    }
}

// A line drawn as (x1, y1), (x2, y2), (x2 + 0.5, y2 + 0.5) lights every pixel from the first
// end to the second once, whichever way it runs.
TEST_F(DeviceTest, LineStripsLightBothEndsOnce)
{
    const struct {
        const char* name;
        int x1;
        int y1;
        int x2;
        int y2;
    } cases[] = {
        {"horizontal", 1, 2, 6, 2},        {"vertical", 3, 1, 3, 6},          {"diagonal", 1, 1, 6, 6},
        {"horizontal reversed", 6, 5, 1, 5}, {"vertical reversed", 5, 6, 5, 1}, {"diagonal reversed", 6, 1, 1, 6},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        StartCounting();
        const auto x2 = static_cast<float>(test.x2);
        const auto y2 = static_cast<float>(test.y2);
        const auto x1 = static_cast<float>(test.x1);
        const auto y1 = static_cast<float>(test.y1);
        ASSERT_EQ(DrawInScene(D3DPT_LINESTRIP, {Vertex(x1, y1, kCountColor), Vertex(x2, y2, kCountColor),
                                                Vertex(x2 + 0.5f, y2 + 0.5f, kCountColor)}),
                  D3D_OK);
        std::vector<std::string> expected(kSide, std::string(kSide, '.'));
        // One lit pixel per step of the longer axis: the diagonal from (1, 1) to (6, 6) takes 5
        // steps and lights (1, 1) through (6, 6).
        const int steps = std::max(std::abs(test.x2 - test.x1), std::abs(test.y2 - test.y1));
        for (int i = 0; i <= steps; ++i) {
            // Each coordinate moves by -1, 0 or +1 per step, which is exact for the horizontal,
            // vertical and 45-degree lines here.
            const int x = test.x1 + i * (test.x2 > test.x1 ? 1 : test.x2 < test.x1 ? -1 : 0);
            const int y = test.y1 + i * (test.y2 > test.y1 ? 1 : test.y2 < test.y1 ? -1 : 0);
            expected[y][x] = '1';
        }
        EXPECT_EQ(Coverage(), expected);
    }
}

// Lines take their diffuse colour, alpha included, whatever texture is bound.
TEST_F(DeviceTest, LinesIgnoreTheBoundTexture)
{
    // Black first, then a half-transparent white line over-blended onto it.
    ClearTarget(0xFF000000);
    SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    // A green texel bound to stage 0; a textured line would come out green.
    const Ref<IDirectDrawSurface7> texture = MakeTexture(1, 1, {0xFF00FF00});
    ASSERT_EQ(mDevice->SetTexture(0, texture.get()), D3D_OK);
    // Diffuse alpha 0x80 blends white half over black, so a blue byte near 0x80 shows the alpha
    // was used, and green equal to blue shows the texel was not.
    ASSERT_EQ(DrawInScene(D3DPT_LINESTRIP, {Vertex(1.0f, 1.0f, 0x80FFFFFF), Vertex(3.0f, 1.0f, 0x80FFFFFF)}), D3D_OK);
    const uint32_t lit = Picture()[1 * kSide + 1];
    EXPECT_NEAR(static_cast<int>(lit & 0xFF), 0x80, 2) << std::hex << lit;
    EXPECT_EQ((lit >> 8) & 0xFF, lit & 0xFF) << "the texture coloured the line: " << std::hex << lit;
}

// A line reaching far off the target is drawn where it crosses it, without walking the
// rest; a line or a triangle with a position that is not a number draws nothing.
TEST_F(DeviceTest, FarAndInvalidPositionsAreHandled)
{
    ClearTarget(0xFF000000);
    // Blending is off on the fixture's device, so the crossed part of row 1 must read pure white
    // from x 1 to the edge.
    ASSERT_EQ(DrawInScene(D3DPT_LINESTRIP, {Vertex(1.0f, 1.0f), Vertex(1e12f, 1.0f)}), D3D_OK);
    const std::vector<uint32_t> line = Picture();
    for (int x = 1; x < kSide; ++x)
        EXPECT_EQ(line[1 * kSide + x], 0xFFFFFFFFu) << x;
    ClearTarget(0xFF000000);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN coordinate in either primitive still returns D3D_OK but lights no pixel, checked
    // against the black clear.
    ASSERT_EQ(DrawInScene(D3DPT_LINESTRIP, {Vertex(1.0f, 1.0f), Vertex(nan, 3.0f)}), D3D_OK);
    ASSERT_EQ(DrawInScene(D3DPT_TRIANGLELIST, {Vertex(nan, 0.0f), Vertex(8.0f, 0.0f), Vertex(0.0f, 8.0f)}), D3D_OK);
    for (const uint32_t pixel : Picture())
        EXPECT_EQ(pixel, 0xFF000000u);
}

TEST_F(DeviceTest, CullModeDropsTrianglesByTheirWindingOnTheScreen)
{
    // With y growing downward, (1,1) to (6,1) to (1,6) turns clockwise on the screen.
    const std::vector<D3DTLVERTEX> clockwise = {Vertex(1, 1, kCountColor), Vertex(6, 1, kCountColor),
                                                Vertex(1, 6, kCountColor)};
    // The same corners with the last two swapped wind the other way.
    const std::vector<D3DTLVERTEX> counterClockwise = {clockwise[0], clockwise[2], clockwise[1]};
    const struct {
        const char* name;
        DWORD mode; // 0: the device's default
        bool clockwiseDrawn;
        bool counterClockwiseDrawn;
    } cases[] = {
        {"default", 0, true, false},
        {"none", D3DCULL_NONE, true, true},
        {"cw", D3DCULL_CW, false, true},
        {"ccw", D3DCULL_CCW, true, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A new device for each case, so the default case sees the device's own cull mode and no
        // earlier setting carries over.
        mDevice = MakeDevice(mTarget.get());
        if (test.mode != 0) {
            ASSERT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, test.mode), D3D_OK);
        }
        StartCounting();
        ASSERT_EQ(DrawInScene(D3DPT_TRIANGLELIST, clockwise), D3D_OK);
        // Pixel (2, 2) lies inside the triangle either way round, so its count shows whether it
        // was drawn.
        EXPECT_EQ(Coverage()[2][2], test.clockwiseDrawn ? '1' : '.');
        StartCounting();
        ASSERT_EQ(DrawInScene(D3DPT_TRIANGLELIST, counterClockwise), D3D_OK);
        EXPECT_EQ(Coverage()[2][2], test.counterClockwiseDrawn ? '1' : '.');
    }
    // The device refuses 0 itself as a cull mode.
    EXPECT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, 0), DDERR_INVALIDPARAMS);
}

TEST_F(DeviceTest, PointSamplingTakesTheTexelUnderEachPixelCentre)
{
    // Each texel's blue byte is y * 16 + x, unique for the texture sizes here, so a pixel's value
    // names the texel sampled.
    const auto numbered = [](const int x, const int y) { return 0xFF000000u | static_cast<uint32_t>(y * 16 + x); };
    const auto texels = [&](const int width, const int height) {
        return Pixels(width, height, numbered);
    };
    const struct {
        const char* name;
        int textureWidth;
        int textureHeight;
        std::vector<D3DTLVERTEX> quad;
        PixelPicture expected; // 0 where nothing is drawn
    } cases[] = {
        {"one to one", 4, 4, PixelQuad(1, 2, 4, 4),
         [&](int x, int y) { return x >= 1 && x < 5 && y >= 2 && y < 6 ? numbered(x - 1, y - 2) : 0u; }},
        {"magnified twice", 2, 2, PixelQuad(0, 0, 4, 4),
         [&](int x, int y) { return x < 4 && y < 4 ? numbered(x / 2, y / 2) : 0u; }},
        {"minified three times", 6, 3, PixelQuad(0, 0, 2, 1),
         [&](int x, int y) { return x < 2 && y == 0 ? numbered(3 * x + 1, 1) : 0u; }},
        {"part of the texture", 4, 4, PixelQuad(3, 3, 2, 2, kWhite, 0.25f, 0.5f, 0.75f, 1.0f),
         [&](int x, int y) { return x >= 3 && x < 5 && y >= 3 && y < 5 ? numbered(x - 2, y - 1) : 0u; }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Ref<IDirectDrawSurface7> texture =
            MakeTexture(test.textureWidth, test.textureHeight, texels(test.textureWidth, test.textureHeight));
        ASSERT_EQ(mDevice->SetTexture(0, texture.get()), D3D_OK);
        ClearTarget(0);
        ASSERT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, test.quad), D3D_OK);
        EXPECT_EQ(Picture(), Expected(test.expected));
        // Unbound before the next case's texture is made.
        ASSERT_EQ(mDevice->SetTexture(0, nullptr), D3D_OK);
    }
}

// A 2 x 2 texture over 3 x 3 pixels puts the corner pixels on texel centres, the edge
// pixels between two texels and the middle one between all four.
TEST_F(DeviceTest, BilinearSamplingReproducesTexelCentresAndMixesBetweenThem)
{
    const uint32_t a = 0xFF204060;
    const uint32_t b = 0xFFA0C0E0;
    const uint32_t c = 0xFF0080FF;
    const uint32_t d = 0xFF60A020;
    Ref<IDirectDrawSurface7> texture = MakeTexture(2, 2, {a, b, c, d});
    ASSERT_EQ(mDevice->SetTexture(0, texture.get()), D3D_OK);
    SetLinearFilter();
    ClearTarget(0);
    // Pixel centres fall at u 0.25, 0.5 and 0.75, which lie 0, 0.5 and 1 texel from the first
    // texel's centre, giving the corner, edge and middle cases.
    ASSERT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, PixelQuad(0, 0, 3, 3, kWhite, 0.125f, 0.125f, 0.875f, 0.875f)),
              D3D_OK);
    const std::vector<uint32_t> picture = Picture();
    // Edge values are the channel means of two texels, e.g. a and b give 0x6080A0; the middle is
    // the mean of all four, whose blue 607 / 4 = 151.75 reads as 0x98 within the tolerance of 1.
    const uint32_t expected[3][3] = {
        {a, 0x6080A0, b},
        {0x1060B0, 0x488898, 0x80B080},
        {c, 0x309090, d},
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(ColorNear(picture[static_cast<size_t>(y * kSide + x)], expected[y][x], 1))
                << "pixel " << x << ", " << y;
    }
}

// The target starts 0x204080; a quad of one pixel is drawn with the states of each case.
// Expected colours are the exact products, within the rounding of 8-bit arithmetic.
TEST_F(DeviceTest, BlendStatesMixSourceAndTarget)
{
    constexpr uint32_t kBackground = 0x204080;
    constexpr uint32_t kNoTexture = 0;
    // Worked cases: diffuse 0x80FF0000 over 0x204080 gives red 0xFF x 0.5 + 0x20 x 0.5 = 0x90,
    // green 0x20 and blue 0x40, so 0x902040; under modulate the alphas 0x80 x 0x80 give about a
    // quarter, so white gives 0x40 plus three quarters of the target, 0x5870A0.
    const struct {
        const char* name;
        bool blend;
        DWORD source;
        DWORD destination;
        uint32_t texel; // kNoTexture: untextured
        DWORD alphaOp;
        uint32_t diffuse;
        uint32_t expected;
    } cases[] = {
        {"blending off draws opaque", false, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, kNoTexture, D3DTOP_SELECTARG1,
         0x80FF0000, 0xFF0000},
        {"one, zero draws opaque", true, D3DBLEND_ONE, D3DBLEND_ZERO, kNoTexture, D3DTOP_SELECTARG1, 0x80FF0000,
         0xFF0000},
        {"untextured over-blend takes the diffuse alpha", true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, kNoTexture,
         D3DTOP_SELECTARG1, 0x80FF0000, 0x902040},
        {"transparent diffuse leaves the target", true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, kNoTexture,
         D3DTOP_SELECTARG1, 0x00FFFFFF, kBackground},
        {"texel alpha over-blends", true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80FFFFFF, D3DTOP_SELECTARG1,
         0xFFFFFFFF, 0x90A0C0},
        {"select-arg-1 ignores the diffuse alpha", true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFFFFFFFF,
         D3DTOP_SELECTARG1, 0x00FFFFFF, 0xFFFFFF},
        {"modulate multiplies texel and diffuse alpha", true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80FFFFFF,
         D3DTOP_MODULATE, 0x80FFFFFF, 0x5870A0},
        {"diffuse colour modulates the texel", false, D3DBLEND_ONE, D3DBLEND_ZERO, 0xFF80FF40, D3DTOP_SELECTARG1,
         0xFFFF8000, 0x808000},
        {"source alpha, one adds the diffuse scaled by its alpha", true, D3DBLEND_SRCALPHA, D3DBLEND_ONE, kNoTexture,
         D3DTOP_SELECTARG1, 0x80FF0000, 0xA04080},
        {"source alpha, one adds the texel scaled by its alpha", true, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0x80FF8000,
         D3DTOP_SELECTARG1, 0xFFFFFFFF, 0xA08080},
        {"one, one adds ignoring alpha and saturates", true, D3DBLEND_ONE, D3DBLEND_ONE, kNoTexture,
         D3DTOP_SELECTARG1, 0x00FF8040, 0xFFC0C0},
        {"one, one adds a texel ignoring its alpha", true, D3DBLEND_ONE, D3DBLEND_ONE, 0x00408000, D3DTOP_SELECTARG1,
         0xFFFFFFFF, 0x60C080},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A new device for each case, so no state from the previous case remains.
        mDevice = MakeDevice(mTarget.get());
        Ref<IDirectDrawSurface7> texture;
        if (test.texel != kNoTexture) {
            // The texture lives in `texture` until the case ends, past its draw.
            texture = MakeTexture(1, 1, {test.texel});
            ASSERT_EQ(mDevice->SetTexture(0, texture.get()), D3D_OK);
        }
        SetBlend(test.source, test.destination);
        // Set after SetBlend, which turns blending on, so the off cases really draw with blending
        // off.
        ASSERT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, test.blend ? 1 : 0), D3D_OK);
        // The alpha operation takes the texel's alpha alone or its product with the diffuse alpha;
        // the colour is modulated by the diffuse colour either way, as the 0x808000 case shows.
        ASSERT_EQ(mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, test.alphaOp), D3D_OK);
        ClearTarget(kBackground);
        // A one-pixel quad on pixel (2, 2).
        ASSERT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, PixelQuad(2, 2, 1, 1, test.diffuse)), D3D_OK);
        const std::vector<uint32_t> picture = Picture();
        // Tolerance 2 covers 8-bit rounding of the products.
        EXPECT_TRUE(ColorNear(picture[2 * kSide + 2], test.expected, 2));
        // Pixel (3, 2), just right of the quad, must keep the clear colour.
        EXPECT_EQ(picture[2 * kSide + 3], 0xFF000000 | kBackground) << "drawn beyond the quad";
    }
}

TEST_F(DeviceTest, UnsupportedBlendPairsAreRefusedWhileBlendingIsOn)
{
    // Pairs outside the device's blend support; each must refuse the draw.
    const std::pair<DWORD, DWORD> pairs[] = {
        {D3DBLEND_ZERO, D3DBLEND_ONE},
        {D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA},
        {D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR},
        {D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
    };
    for (const auto& [source, destination] : pairs) {
        SCOPED_TRACE(testing::Message() << source << ", " << destination);
        ClearTarget(0x102030);
        SetBlend(source, destination);
        // The refused draw reports a conflicting render state.
        EXPECT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, PixelQuad(0, 0, kSide, kSide)), D3DERR_CONFLICTINGRENDERSTATE);
        // and leaves the clear colour in every pixel.
        EXPECT_EQ(Picture(), Expected([](int, int) { return 0x102030u; }));
        // The pair is checked only while blending is on: with it off the same states draw.
        ASSERT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0), D3D_OK);
        EXPECT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, PixelQuad(0, 0, 1, 1)), D3D_OK);
    }
}

// A 16-bit pixel is drawn on as its widened 32-bit colour and narrowed back, so a draw on a
// 16-bit target and on a 32-bit target of the same starting picture agree in every pixel's
// top bits; the spare top bit of 5-5-5 is left as it was.
TEST_F(DeviceTest, SixteenBitTargetsGetTheNarrowedThirtyTwoBitPicture)
{
    // Channels whose dropped low bits are zero, so that both targets start alike.
    const PixelPicture background = [](const int x, const int y) {
        // Each channel masked to 0xF8 has its low three bits zero, so narrowing loses nothing and
        // the 16-bit targets start from exactly this picture.
        return static_cast<uint32_t>(((x * 40) & 0xF8) << 16 | ((y * 24) & 0xF8) << 8 | (((x + y) * 16) & 0xF8));
    };
    std::vector<uint32_t> texels;
    for (int i = 0; i < 16; ++i)
        texels.push_back((static_cast<uint32_t>(i * 16 + 8) << 24) | (static_cast<uint32_t>(i * 0x0F1D37) & 0xFFFFFF));
    Ref<IDirectDrawSurface7> texture = MakeTexture(4, 4, texels);
    const struct {
        const char* name;
        std::function<void()> draw;
    } scenes[] = {
        {"filtered texture over-blended under vertex colours",
         [&] {
             ASSERT_EQ(mDevice->SetTexture(0, texture.get()), D3D_OK);
             ASSERT_EQ(mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE), D3D_OK);
             SetLinearFilter();
             SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
             ASSERT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, {Vertex(-0.5f, -0.5f, 0xFFFF8040, 0, 0),
                                                         Vertex(7.5f, -0.5f, 0xC040FF80, 1, 0),
                                                         Vertex(-0.5f, 7.5f, 0x808080FF, 0, 1),
                                                         Vertex(7.5f, 7.5f, 0xFFFFFFFF, 1, 1)}),
                       D3D_OK);
         }},
        {"triangle added with its alpha",
         [&] {
             SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
             ASSERT_EQ(DrawInScene(D3DPT_TRIANGLELIST, {Vertex(1, 1, 0x80FF2010), Vertex(7, 2, 0x40103060),
                                                        Vertex(2, 7, 0xC0808080)}),
                       D3D_OK);
         }},
        {"opaque tinted texture",
         [&] {
             ASSERT_EQ(mDevice->SetTexture(0, texture.get()), D3D_OK);
             ASSERT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, PixelQuad(1, 1, 6, 6, 0xFFC08040)), D3D_OK);
         }},
    };
    const struct {
        const char* name;
        DDPIXELFORMAT format;
        uint32_t (*narrow)(uint32_t);
        uint32_t spareBit;
    } formats[] = {
        {"5-6-5", Tests::kR5G6B5, Narrow565, 0},
        {"5-5-5", Tests::kX1R5G5B5, Narrow555, 0x8000},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        // The 32-bit reference draws each scene first, from the same background.
        Ref<IDirectDrawSurface7> reference = MakeTarget(kSide, kSide);
        Draw(reference.get(), background);
        // A new device per target, so each scene starts from default states.
        mDevice = MakeDevice(reference.get());
        scene.draw();
        const std::vector<uint32_t> wide = Read(reference.get());
        for (const auto& test : formats) {
            SCOPED_TRACE(test.name);
            Ref<IDirectDrawSurface7> target = MakeTarget(kSide, kSide, test.format);
            // For 5-5-5 every other pixel carries the spare top bit, which a draw must keep; 5-6-5
            // has no spare bit.
            const auto spare = [&](const int x, const int y) { return (x + y) % 2 != 0 ? test.spareBit : 0u; };
            Draw(target.get(), [&](const int x, const int y) { return test.narrow(background(x, y)) | spare(x, y); });
            mDevice = MakeDevice(target.get());
            scene.draw();
            // Each 16-bit pixel must equal the narrowed 32-bit result at the same place, spare bit
            // kept.
            EXPECT_EQ(Read(target.get()), Pixels(kSide, kSide, [&](const int x, const int y) {
                          return test.narrow(wide[static_cast<size_t>(y * kSide + x)]) | spare(x, y);
                      }));
        }
    }
}

TEST_F(DeviceTest, DrawingNeedsAScene)
{
    std::vector<D3DTLVERTEX> quad = PixelQuad(0, 0, 2, 2);
    // Calls DrawPrimitive directly, with no scene around it.
    const auto draw = [&] {
        return mDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 4, 0);
    };
    ClearTarget(0);
    // A draw or EndScene outside a scene is refused, as is a second BeginScene inside one.
    EXPECT_EQ(draw(), D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(mDevice->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    ASSERT_EQ(mDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(mDevice->BeginScene(), D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(draw(), D3D_OK);
    ASSERT_EQ(mDevice->EndScene(), D3D_OK);
    // Only the draw within the scene lights pixel 0 white.
    EXPECT_EQ(Picture()[0], kWhite);
    ClearTarget(0);
    // After EndScene drawing is refused again and the cleared black stays.
    EXPECT_EQ(draw(), D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(Picture()[0], 0xFF000000);
}

TEST_F(DeviceTest, RefusedDrawsLeaveTheTargetAlone)
{
    Ref<IDirectDrawSurface7> texture = MakeTexture(1, 1, {kWhite});
    std::vector<D3DTLVERTEX> quad = PixelQuad(0, 0, kSide, kSide);
    const struct {
        const char* name;
        D3DPRIMITIVETYPE type;
        DWORD vertexFormat;
        void* vertices;
        DWORD flags;
        IDirectDrawSurface7* locked;
        HRESULT result;
    } cases[] = {
        {"no texture coordinates", D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX & ~0x0100u, quad.data(), 0, nullptr,
         D3DERR_INVALIDVERTEXTYPE},
        {"unknown primitive", static_cast<D3DPRIMITIVETYPE>(7), D3DFVF_TLVERTEX, quad.data(), 0, nullptr,
         D3DERR_INVALIDPRIMITIVETYPE},
        {"no vertices", D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, nullptr, 0, nullptr, DDERR_INVALIDPARAMS},
        {"unknown flag", D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 0x80, nullptr, DDERR_INVALIDPARAMS},
        {"locked target", D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 0, mTarget.get(), DDERR_SURFACEBUSY},
        {"locked texture", D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 0, texture.get(), DDERR_SURFACEBUSY},
    };
    // Bound before the cases, so the locked-texture case is refused through this binding.
    ASSERT_EQ(mDevice->SetTexture(0, texture.get()), D3D_OK);
    ClearTarget(0x123456);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        DDSURFACEDESC2 lock{};
        lock.dwSize = sizeof(lock);
        if (test.locked != nullptr) {
            // The lock is held across the whole scene and released after it.
            ASSERT_EQ(test.locked->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
        }
        ASSERT_EQ(mDevice->BeginScene(), D3D_OK);
        EXPECT_EQ(mDevice->DrawPrimitive(test.type, test.vertexFormat, test.vertices, 4, test.flags), test.result);
        ASSERT_EQ(mDevice->EndScene(), D3D_OK);
        if (test.locked == mTarget.get()) {
            // While the target is locked, a clear is refused too.
            EXPECT_EQ(mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 0.0f, 0), DDERR_SURFACEBUSY);
        }
        if (test.locked != nullptr) {
            ASSERT_EQ(test.locked->Unlock(nullptr), DD_OK);
        }
        // Every refusal leaves the target as cleared.
        EXPECT_EQ(Picture(), Expected([](int, int) { return 0x123456u; }));
    }
}

TEST_F(DeviceTest, ViewportLimitsClearingAndDrawing)
{
    // Viewport at x 2, y 1, 4 wide and 3 high: pixels 2..5 across, 1..3 down.
    D3DVIEWPORT7 viewport{2, 1, 4, 3, 0.0f, 1.0f};
    ASSERT_EQ(mDevice->SetViewport(&viewport), D3D_OK);
    D3DVIEWPORT7 read{};
    ASSERT_EQ(mDevice->GetViewport(&read), D3D_OK);
    EXPECT_EQ(Text(read), "2,1 4x3");
    const auto inViewport = [](const int x, const int y) { return x >= 2 && x < 6 && y >= 1 && y < 4; };

    // Zeroed straight on the surface, so the limits of the device clear show.
    Draw(mTarget.get(), [](int, int) { return 0u; });
    ClearTarget(0x0000FF);
    const D3DRECT corner{0, 0, 3, 3};
    // The rectangle 0..3 by 0..3 is cut to the viewport, so only x 2 at y 1..2 turns green.
    ASSERT_EQ(mDevice->Clear(1, &corner, D3DCLEAR_TARGET, 0x00FF00, 0.0f, 0), D3D_OK);
    EXPECT_EQ(Picture(), Expected([&](int x, int y) {
                  return !inViewport(x, y) ? 0u : x < 3 && y < 3 ? 0x00FF00u : 0x0000FFu;
              }));

    ClearTarget(0);
    // A quad past every edge of the target lights exactly the viewport.
    ASSERT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, PixelQuad(-1, -1, kSide + 2, kSide + 2)), D3D_OK);
    EXPECT_EQ(Picture(), Expected([&](int x, int y) { return inViewport(x, y) ? kWhite : 0u; }));

    // Refused viewports: 5 + 4 passes the 8-pixel width, 1 + 8 the height, and 0xFFFFFFFF + 2
    // wraps to 1 in 32 bits yet is still refused.
    const D3DVIEWPORT7 outside[] = {
        {5, 0, 4, 8, 0.0f, 1.0f},
        {0, 1, 8, 8, 0.0f, 1.0f},
        {0xFFFFFFFF, 0, 2, 2, 0.0f, 1.0f},
    };
    for (const D3DVIEWPORT7& refused : outside) {
        SCOPED_TRACE(testing::Message() << refused.dwX << ", " << refused.dwY);
        EXPECT_EQ(mDevice->SetViewport(&refused), DDERR_INVALIDPARAMS);
        ASSERT_EQ(mDevice->GetViewport(&read), D3D_OK);
        // A refused viewport keeps the earlier one.
        EXPECT_EQ(Text(read), "2,1 4x3");
    }
    const D3DVIEWPORT7 whole{0, 0, kSide, kSide, 0.0f, 1.0f};
    EXPECT_EQ(mDevice->SetViewport(&whole), D3D_OK);
    // No depth buffer exists, so a clear that names it is refused.
    EXPECT_EQ(mDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 0.0f, 0), D3DERR_ZBUFFER_NOTPRESENT);
}

TEST_F(DeviceTest, RenderTargetCanMoveToAnother3DSurface)
{
    Ref<IDirectDrawSurface7> other = MakeTarget(4, 3);
    Ref<IDirectDrawSurface7> flat = MakeTarget(4, 3, Tests::kX8R8G8B8, DDSCAPS_OFFSCREENPLAIN);
    const D3DVIEWPORT7 small{1, 1, 2, 2, 0.0f, 1.0f};
    ASSERT_EQ(mDevice->SetViewport(&small), D3D_OK);
    Draw(mTarget.get(), [](int, int) { return 0u; });
    // A target without the 3D cap is refused.
    EXPECT_EQ(mDevice->SetRenderTarget(flat.get(), 0), DDERR_INVALIDPIXELFORMAT);

    ASSERT_EQ(mDevice->SetRenderTarget(other.get(), 0), D3D_OK);
    IDirectDrawSurface7* current = nullptr;
    // GetRenderTarget hands back a counted reference, released below.
    ASSERT_EQ(mDevice->GetRenderTarget(&current), D3D_OK);
    EXPECT_EQ(current, other.get());
    current->Release();
    D3DVIEWPORT7 viewport{};
    ASSERT_EQ(mDevice->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(Text(viewport), "0,0 4x3") << "the viewport becomes the whole new target";

    // A quad far past the new 4 x 3 target lights all 12 of its pixels.
    ASSERT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, PixelQuad(-4, -4, 16, 16)), D3D_OK);
    EXPECT_EQ(ReadArgb(other.get()), std::vector<uint32_t>(12, kWhite));
    // The old target stays black: drawing went only to the new one.
    EXPECT_EQ(Picture(), Expected([](int, int) { return 0u; }));
}

TEST_F(DeviceTest, SetTextureTakesOnlyTexturesItCanSample)
{
    Ref<IDirectDrawSurface7> texture = MakeTexture(2, 2, std::vector<uint32_t>(4, kWhite));
    ASSERT_EQ(mDevice->SetTexture(0, texture.get()), D3D_OK);

    // A 3D target in a texture format but without the texture cap.
    Ref<IDirectDrawSurface7> notTexture = MakeTarget(2, 2, Tests::kA8R8G8B8);
    Ref<IDirectDrawSurface7> rgb565 = MakeTexture(2, 1, {0, 0}, Tests::kR5G6B5);
    Ref<IDirectDrawSurface7> noAlpha = MakeTexture(2, 1, {0, 0}, Tests::kX8R8G8B8);
    // One texel wider than the 1024 limit the caps report.
    Ref<IDirectDrawSurface7> tooWide = MakeTexture(1025, 1, std::vector<uint32_t>(1025, 0));
    const struct {
        const char* name;
        DWORD stage;
        IDirectDrawSurface7* surface;
        HRESULT result;
    } cases[] = {
        {"not a texture", 0, notTexture.get(), DDERR_INVALIDPARAMS},
        {"5-6-5", 0, rgb565.get(), D3DERR_TEXTURE_NO_SUPPORT},
        {"no alpha", 0, noAlpha.get(), D3DERR_TEXTURE_NO_SUPPORT},
        {"wider than 1024", 0, tooWide.get(), D3DERR_TEXTURE_BADSIZE},
        {"second stage", 1, texture.get(), DDERR_INVALIDPARAMS},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each refusal returns its own error.
        EXPECT_EQ(mDevice->SetTexture(test.stage, test.surface), test.result);
        IDirectDrawSurface7* bound = nullptr;
        // GetTexture hands back a counted reference, released below.
        ASSERT_EQ(mDevice->GetTexture(0, &bound), D3D_OK);
        EXPECT_EQ(bound, texture.get()) << "a refused texture replaces nothing";
        if (bound != nullptr)
            bound->Release();
    }
}

TEST_F(DeviceTest, CapsGiveTheTextureLimits)
{
    D3DDEVICEDESC7 caps{};
    ASSERT_EQ(mDevice->GetCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.dwMinTextureWidth, 1u);
    EXPECT_EQ(caps.dwMinTextureHeight, 1u);
    EXPECT_EQ(caps.dwMaxTextureWidth, 1024u);
    EXPECT_EQ(caps.dwMaxTextureHeight, 1024u);
    EXPECT_EQ(caps.dwMaxTextureAspectRatio, 0u);
    // Render depths 16 and 32, matching the 16-bit and 32-bit targets drawn on above.
    EXPECT_EQ(caps.dwDeviceRenderBitDepth, DDBD_16 | DDBD_32);
    // Source alpha and inverse source alpha are reported, the pair the over-blend tests use.
    EXPECT_NE(caps.dpcTriCaps.dwSrcBlendCaps & D3DPBLENDCAPS_SRCALPHA, 0u);
    EXPECT_NE(caps.dpcTriCaps.dwDestBlendCaps & D3DPBLENDCAPS_INVSRCALPHA, 0u);
    // A null caps pointer is refused.
    EXPECT_EQ(mDevice->GetCaps(nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(DeviceTest, TextureFormatsFollowTheControlsAndStopOnCancel)
{
    struct Listing {
        std::vector<DDPIXELFORMAT> formats;
        // SIZE_MAX means never cancel.
        size_t cancelAfter = SIZE_MAX;
    };
    // Records each format and cancels once cancelAfter have been seen.
    const auto collect = [](DDPIXELFORMAT* format, void* context) -> HRESULT {
        auto& listing = *static_cast<Listing*>(context);
        listing.formats.push_back(*format);
        return listing.formats.size() >= listing.cancelAfter ? D3DENUMRET_CANCEL : D3DENUMRET_OK;
    };
    const struct {
        DWORD listed;
        size_t cancelAfter;
        std::vector<DDPIXELFORMAT> expected;
    } cases[] = {
        {3, SIZE_MAX, {Tests::kA8R8G8B8, Tests::kA4R4G4B4}},
        {1, SIZE_MAX, {Tests::kA8R8G8B8}},
        {2, SIZE_MAX, {Tests::kA4R4G4B4}},
        {0, SIZE_MAX, {}},
        {3, 1, {Tests::kA8R8G8B8}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "listed " << test.listed << ", cancel after " << test.cancelAfter);
        // The listed value selects formats by bit: 1 gives A8R8G8B8, 2 gives A4R4G4B4, 3 both in
        // that order, 0 none.
        mControls->textureFormats = test.listed;
        Listing listing;
        listing.cancelAfter = test.cancelAfter;
        // A cancelled listing still returns D3D_OK.
        ASSERT_EQ(mDevice->EnumTextureFormats(collect, &listing), D3D_OK);
        ASSERT_EQ(listing.formats.size(), test.expected.size());
        for (size_t i = 0; i < test.expected.size(); ++i)
            EXPECT_TRUE(SameFormat(listing.formats[i], test.expected[i])) << "format " << i;
    }
}

// Each A4R4G4B4 nibble n becomes the byte n * 17; the alpha row is drawn over black.
TEST_F(DeviceTest, FourBitTexelsAreWidenedToFullRange)
{
    // Row 0 is opaque with colour nibbles 1 to C; row 1 is white with alpha 0, 5, A and F.
    Ref<IDirectDrawSurface7> texture = MakeTexture(
        4, 2, {0xF123, 0xF456, 0xF789, 0xFABC, 0x0FFF, 0x5FFF, 0xAFFF, 0xFFFF}, Tests::kA4R4G4B4);
    ASSERT_EQ(mDevice->SetTexture(0, texture.get()), D3D_OK);
    // Over-blending on black turns alpha n * 17 into a grey: alpha 5 gives 0x55.
    SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    ClearTarget(0);
    ASSERT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, PixelQuad(0, 0, 4, 2)), D3D_OK);
    const std::vector<uint32_t> picture = Picture();
    const uint32_t expected[2][4] = {
        {0x112233, 0x445566, 0x778899, 0xAABBCC},
        {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF},
    };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(ColorNear(picture[static_cast<size_t>(y * kSide + x)], expected[y][x], y == 0 ? 0 : 1))
                << "texel " << x << ", " << y;
    }
}

// The device samples converted copies of a 16-bit texture; any change to it is seen.
TEST_F(DeviceTest, ChangedTexturesAreSampledAnew)
{
    // 0xF00F is alpha F, red 0, green 0, blue F, so it draws as opaque blue.
    Ref<IDirectDrawSurface7> texture = MakeTexture(1, 1, {0xF00F}, Tests::kA4R4G4B4);
    ASSERT_EQ(mDevice->SetTexture(0, texture.get()), D3D_OK);
    const auto drawnColor = [&] {
        EXPECT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, PixelQuad(0, 0, 1, 1)), D3D_OK);
        return Picture()[0];
    };
    ASSERT_EQ(drawnColor(), 0xFF0000FF);
    const struct {
        const char* name;
        std::function<void()> change;
        uint32_t expected;
    } cases[] = {
        {"lock", [&] { Draw(texture.get(), [](int, int) { return 0xFF00u; }); }, 0xFFFF0000},
        {"colour fill",
         [&] {
             DDBLTFX effects{};
             effects.dwSize = sizeof(effects);
             // A colour fill of 0xF0F0, alpha F and green F, must draw green.
             effects.dwFillColor = 0xF0F0;
             ASSERT_EQ(texture->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &effects), DD_OK);
         },
         0xFF00FF00},
    };
    // Cases run in order on the same bound texture, each change seen by the next draw.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        test.change();
        EXPECT_EQ(drawnColor(), test.expected);
    }
}

TEST_F(DeviceTest, DeviceHoldsItsTargetAndTextureUntilReleased)
{
    // Drops the fixture's device and target, leaving only the DirectDraw object live.
    mDevice.reset();
    mTarget.reset();
    ASSERT_EQ(mControls->liveObjects, 1) << "the DirectDraw object alone";
    Ref<IDirectDrawSurface7> texture = MakeTexture(1, 1, {kWhite});
    Ref<IDirectDrawSurface7> first = MakeTarget(2, 2);
    Ref<IDirectDrawSurface7> second = MakeTarget(2, 2);
    Ref<IDirect3DDevice7> device = MakeDevice(first.get());
    // The test's reference and the device's.
    EXPECT_EQ(References(first.get()), 2u);

    ASSERT_EQ(device->SetTexture(0, texture.get()), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, texture.get()), D3D_OK);
    EXPECT_EQ(References(texture.get()), 2u) << "binding the same texture again holds it once";
    ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(References(texture.get()), 1u);
    ASSERT_EQ(device->SetTexture(0, texture.get()), D3D_OK);

    ASSERT_EQ(device->SetRenderTarget(second.get(), 0), D3D_OK);
    // Moving the target releases the old one and holds the new.
    EXPECT_EQ(References(first.get()), 1u);
    EXPECT_EQ(References(second.get()), 2u);

    // The device alone keeps its target and texture alive and drawable, after the DirectDraw
    // object is gone too.
    texture.reset();
    first.reset();
    second.reset();
    mDirect3D.reset();
    mDirectDraw.reset();
    EXPECT_EQ(mControls->liveObjects, 3) << "the device, its target and its texture";
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    std::vector<D3DTLVERTEX> quad = PixelQuad(0, 0, 2, 2);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 4, 0), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    device.reset();
    // Releasing the device frees the target and texture it held.
    EXPECT_EQ(mControls->liveObjects, 0);
}

TEST_F(DeviceTest, CreateDeviceNeedsA3DSurfaceInADrawableFormat)
{
    // A second DirectDraw object, whose surface this one's Direct3D must refuse as a target.
    Ref<IDirectDraw7> stranger = MakeWindowedDirectDraw();
    DDSURFACEDESC2 strangerDescription = Description(kSized | DDSD_PIXELFORMAT, kTargetCaps, 2, 2);
    strangerDescription.ddpfPixelFormat = Tests::kX8R8G8B8;
    Ref<IDirectDrawSurface7> strangers = MakeSurface(stranger.get(), strangerDescription);
    Ref<IDirectDrawSurface7> flat = MakeTarget(2, 2, Tests::kX8R8G8B8, DDSCAPS_OFFSCREENPLAIN);
    const DDPIXELFORMAT palettised = Tests::Palettised8();
    Ref<IDirectDrawSurface7> indexed = MakeTarget(2, 2, palettised);
    Ref<IDirectDrawSurface7> argb4444 = MakeTarget(2, 2, Tests::kA4R4G4B4);
    Ref<IDirectDrawSurface7> argb = MakeTarget(2, 2, Tests::kA8R8G8B8);
    const struct {
        const char* name;
        IID deviceClass;
        IDirectDrawSurface7* target;
        HRESULT result;
    } cases[] = {
        {"other device class", IID_IDirectDraw7, mTarget.get(), DDERR_INVALIDPARAMS},
        {"no target", IID_IDirect3DHALDevice, nullptr, DDERR_INVALIDOBJECT},
        {"another DirectDraw object's surface", IID_IDirect3DHALDevice, strangers.get(), DDERR_INVALIDOBJECT},
        {"without the 3D cap", IID_IDirect3DHALDevice, flat.get(), DDERR_INVALIDPIXELFORMAT},
        {"palettised", IID_IDirect3DHALDevice, indexed.get(), DDERR_INVALIDPIXELFORMAT},
        {"4-4-4-4", IID_IDirect3DHALDevice, argb4444.get(), DDERR_INVALIDPIXELFORMAT},
        {"8-8-8-8", IID_IDirect3DHALDevice, argb.get(), D3D_OK},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        IDirect3DDevice7* device = nullptr;
        EXPECT_EQ(mDirect3D->CreateDevice(test.deviceClass, test.target, &device), test.result);
        // The out pointer is set only on success.
        EXPECT_EQ(device != nullptr, test.result == D3D_OK);
        if (device != nullptr)
            device->Release();
    }
}

TEST_F(DeviceTest, DrawingOnThePrimaryReachesTheWindow)
{
    Ref<IDirectDrawSurface7> primary =
        MakeSurface(mDirectDraw.get(), Description(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE));
    ASSERT_NE(primary, nullptr);
    mDevice = MakeDevice(primary.get());
    ASSERT_NE(mDevice, nullptr);

    const int before = mControls->presentCount;
    ClearTarget(0x336699);
    // A clear of the primary presents at once.
    EXPECT_GT(mControls->presentCount, before);
    ASSERT_EQ(mControls->presented.size(), static_cast<size_t>(kWidth * kHeight));
    // Presented pixels carry no alpha; the last one holds the clear colour.
    EXPECT_EQ(mControls->presented[kWidth * kHeight - 1], 0x336699u);

    const int cleared = mControls->presentCount;
    ASSERT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, PixelQuad(10, 20, 2, 2)), D3D_OK);
    EXPECT_GT(mControls->presentCount, cleared);
    // The quad covers x 10..11 at y 20..21: pixel 11 is white, pixel 12 still the clear colour.
    EXPECT_EQ(mControls->presented[20 * kWidth + 11], 0xFFFFFFu);
    EXPECT_EQ(mControls->presented[20 * kWidth + 12], 0x336699u);
}

// Each fault of the controls against the healthy picture of the same draw: a quad over
// pixels 2..5 on 0x204080.
TEST_F(DeviceTest, DeviceFaultsSpoilThePictureAsTheControlsSay)
{
    using enum StandInControls::BlendFault;
    constexpr uint32_t kBackground = 0x204080;
    const auto inQuad = [](const int x, const int y) { return x >= 2 && x < 6 && y >= 2 && y < 6; };
    // The expected picture: `inside` within the quad, the background elsewhere.
    const auto quadOr = [&](const uint32_t inside) {
        return [=](const int x, const int y) { return inQuad(x, y) ? inside : kBackground; };
    };
    // Worked case: with no alpha additive, the texel 0x306090 is added whole to 0x204080, giving
    // 0x50, 0xA0, and 0x90 + 0x80 saturating to 0xFF.
    const struct {
        const char* name;
        std::function<void(StandInControls&)> arm;
        DWORD source;
        DWORD destination;
        uint32_t texel;
        uint32_t diffuse;
        PixelPicture expected;
    } cases[] = {
        {"source alpha ignored", [](StandInControls& c) { c.blendFault = ignoresSourceAlpha; }, D3DBLEND_SRCALPHA,
         D3DBLEND_INVSRCALPHA, 0x80306090, kWhite, quadOr(0x306090)},
        {"no additive", [](StandInControls& c) { c.blendFault = noAdditive; }, D3DBLEND_ONE, D3DBLEND_ONE,
         0x80306090, kWhite, quadOr(0x306090)},
        {"no alpha additive", [](StandInControls& c) { c.blendFault = noAlphaAdditive; }, D3DBLEND_SRCALPHA,
         D3DBLEND_ONE, 0x80306090, kWhite, quadOr(0x50A0FF)},
        {"no diffuse alpha", [](StandInControls& c) { c.blendFault = noDiffuseAlpha; }, D3DBLEND_SRCALPHA,
         D3DBLEND_INVSRCALPHA, 0xFF306090, 0x00FFFFFF, quadOr(0x306090)},
        {"uneven blend", [](StandInControls& c) { c.unevenBlend = true; }, D3DBLEND_ONE, D3DBLEND_ZERO, 0xFF306090,
         kWhite,
         [&](const int x, const int y) {
             return !inQuad(x, y) ? kBackground : (x + y) % 2 == 0 ? 0x30608Fu : 0x306090u;
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Ref<IDirectDrawSurface7> texture = MakeTexture(1, 1, {test.texel});
        const auto draw = [&] {
            mDevice = MakeDevice(mTarget.get());
            ASSERT_EQ(mDevice->SetTexture(0, texture.get()), D3D_OK);
            ASSERT_EQ(mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE), D3D_OK);
            SetBlend(test.source, test.destination);
            ClearTarget(kBackground);
            ASSERT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, PixelQuad(2, 2, 4, 4, test.diffuse)), D3D_OK);
        };
        // Controls reset, so the first draw gives the healthy picture.
        mControls->Reset();
        draw();
        const std::vector<uint32_t> healthy = Picture();
        // Armed after the healthy draw, so only the second draw suffers the fault.
        test.arm(*mControls);
        draw();
        // A fault that changes nothing fails here.
        EXPECT_NE(Picture(), healthy);
        EXPECT_EQ(Picture(), Expected(test.expected));
    }
}

// Only a primitive that reaches past the top or left edge moves, by one pixel right and down.
TEST_F(DeviceTest, ShiftFaultMovesOnlyPrimitivesCutAtTheTopOrLeftEdge)
{
    // One flag for all cases, set on the controls of the fixture's device.
    mControls->shiftsClippedPrimitives = true;
    // Worked case: the quad over pixels -2..1 moves to -1..2, leaving 3 x 3 lit; the quads on or
    // past the far edges stay put.
    const struct {
        const char* name;
        std::vector<D3DTLVERTEX> quad;
        std::vector<std::string> expected;
    } cases[] = {
        {"past the top left corner", PixelQuad(-2, -2, 4, 4, kCountColor),
         {"111.....", "111.....", "111.....", "........", "........", "........", "........", "........"}},
        {"on the edge", PixelQuad(0, 0, 2, 2, kCountColor),
         {"11......", "11......", "........", "........", "........", "........", "........", "........"}},
        {"past the bottom right corner", PixelQuad(6, 6, 4, 4, kCountColor),
         {"........", "........", "........", "........", "........", "........", "......11", "......11"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        StartCounting();
        ASSERT_EQ(DrawInScene(D3DPT_TRIANGLESTRIP, test.quad), D3D_OK);
        EXPECT_EQ(Coverage(), test.expected);
    }
}

} // namespace
