/*
 * Shows the scrolling credits: a fixed list of headings and text lines moves upward over a
 * background picture, with a Back button. Lines are visible only inside a band and fade in and out
 * at its edges. The constructor resolves each line once, looking up table headings in the string
 * table and keeping other lines as written, and gives each a colour by its kind. UpdateSmooth
 * moves the scroll offset and wraps it back once the whole list has passed. DrawOverlay places
 * every line relative to that offset and asks LineAlpha how opaque it is. Back hands control to
 * the host.
 */
#include "game/screens/CreditsMenu.h"

#include "framework/app/common/Assert.h"
#include "framework/graphics/Graphics.h"
#include "game/model/GameOptions.h"
#include "game/resources/Res.h"
#include "game/model/StringTable.h"
#include "game/screens/CreditsHost.h"
#include "game/screens/DialogParts.h"
#include "game/screens/MenuItem.h"
#include "game/screens/TextStyleHost.h"

#include <algorithm>
#include <array>

namespace {

const char* const kBackKey = "BTN_BACK";
// The Back button sits at this x, its top this far above the screen's bottom edge.
constexpr int32_t kBackX = 20;
constexpr int32_t kBackBottomGap = 50;
constexpr int32_t kOpaque = 255;
// How fast a line fades at the band's edges, in alpha per pixel.
constexpr int32_t kFadeRate = 4;

const Zest::Color kHeadingColor(100, 20, 20);
const Zest::Color kTextColor(239, 234, 135);

enum class LineKind {
    // The text is a string-table key, written in the heading colour.
    TABLE_HEADING,
    // Written as it stands, in the heading colour.
    HEADING,
    // Written as it stands, in the text colour; an empty one leaves a blank line.
    TEXT,
};

// One entry of the list: mText is a string-table key or the literal text, depending on mKind.
struct LineSource {
    LineKind mKind;
    const char* mText;
};

// Empty lines space the groups apart.
constexpr std::array<LineSource, CreditsMenu::kLineCount> kLineSources = {{
    {LineKind::TABLE_HEADING, "LABEL_DEVBY"},
    {LineKind::TEXT, "The GreenAtlas team"},
    {LineKind::TEXT, ""},
    {LineKind::TABLE_HEADING, "LABEL_EXECPRODUCER"},
    {LineKind::TEXT, "The GreenAtlas project"},
    {LineKind::TEXT, ""},
    {LineKind::TABLE_HEADING, "LABEL_ART"},
    {LineKind::TEXT, "The GreenAtlas picture recipes"},
    {LineKind::TEXT, ""},
    {LineKind::TABLE_HEADING, "LABEL_MUSIC"},
    {LineKind::TEXT, "The GreenAtlas song recipes"},
    {LineKind::TEXT, ""},
    {LineKind::TABLE_HEADING, "LABEL_PROGRAMMING"},
    {LineKind::TEXT, "The GreenAtlas project"},
    {LineKind::TEXT, ""},
    {LineKind::TABLE_HEADING, "LABEL_SPECIALTHANKS"},
    {LineKind::TEXT, ""},
    {LineKind::TEXT, "SDL2"},
    {LineKind::TEXT, "FreeType and Fontconfig"},
    {LineKind::TEXT, "libpng, zlib, libjpeg and OpenJPEG"},
    {LineKind::TEXT, "Tremor, libogg and libvorbis"},
    {LineKind::TEXT, "libxmp and mpg123"},
    {LineKind::TEXT, "The DejaVu fonts"},
    {LineKind::TEXT, "The Noto Color Emoji font"},
    {LineKind::TEXT, ""},
    {LineKind::TEXT, ""},
    {LineKind::HEADING, "Zest application framework"},
    {LineKind::TEXT, "This game contains parts of the"},
    {LineKind::TEXT, "Zest framework by the GreenAtlas team"},
    {LineKind::TEXT, ""},
    {LineKind::TEXT, ""},
    {LineKind::HEADING, "Physics library used"},
    {LineKind::TEXT, "Box2D"},
    {LineKind::TEXT, ""},
    {LineKind::TEXT, "Box2D by Erin Catto"},
    {LineKind::TEXT, ""},
    {LineKind::TEXT, "All characters in this game are result"},
    {LineKind::TEXT, "of pure fiction. Any similarities with"},
    {LineKind::TEXT, "real persons is pure coincidence."},
}};

} // namespace

CreditsMenu::CreditsMenu(CreditsHost* const app) : mApp(app)
{
    ZEST_ASSERT(mApp != nullptr);
    mLines.reserve(kLineSources.size());
    for (const LineSource& source : kLineSources) {
        switch (source.mKind) {
        case LineKind::TABLE_HEADING:
            // The key is looked up once here, not on each draw.
            mLines.push_back({GetGameString(source.mText), kHeadingColor});
            break;
        case LineKind::HEADING:
            mLines.push_back({source.mText, kHeadingColor});
            break;
        case LineKind::TEXT:
            mLines.push_back({source.mText, kTextColor});
            break;
        }
    }
}

void CreditsMenu::AddedToManager(Zest::WidgetManager* const manager)
{
    const TextStyleHost& style = mApp->GetTextStyle();
    // Placed from the menu's own bottom edge, so mY and mHeight must already be set; a menu at y 0
    // with height 600 puts the button's top at 550.
    mBackButton = DialogParts::AddLargeButton(*this, kBackX, mY + mHeight - kBackBottomGap,
                                              GetGameString(kBackKey), style.GetTextColor(),
                                              style.GetHighlightTextColor(), MenuItem::Action(this, &CreditsMenu::OnBack));
    mBackButton->mScaleX = -1.0f;
    mBackButton->mOverlayPriority = kOverlayPriority;
    BasicMenu::AddedToManager(manager);
}

void CreditsMenu::UpdateSmooth(const float fraction)
{
    BasicMenu::UpdateSmooth(fraction);
    // Moves up a third of a pixel per unit of fraction, so a fraction of 1 per update needs three
    // updates per pixel.
    mScrollY -= fraction / 3.0f;
    // Wraps once the first line sits a whole list's height above zero; with a spacing of 20 and 39
    // lines, that happens below -780, and the scroll restarts at kStartY.
    if (mScrollY < static_cast<float>(-kLineSpacing * static_cast<int32_t>(mLines.size())))
        mScrollY = kStartY;
}

void CreditsMenu::Draw(Zest::Graphics*) { DeferOverlay(kOverlayPriority); }

// Both ends of the band count as inside it.
bool CreditsMenu::IsInBand(const int32_t position) { return position >= kBandTop && position <= kBandBottom; }

int32_t CreditsMenu::LineAlpha(const int32_t position) const
{
    if (!IsInBand(position))
        return 0;
    int32_t alpha = kOpaque;
    if (position < kFadeOutAbove)
        alpha = std::min((position - kBandTop) * kFadeRate, kOpaque);
    else if (position >= kFadeInBelow)
        alpha = std::min((kBandBottom - position) * kFadeRate, kOpaque);
    return std::min(alpha, static_cast<int32_t>(mAlpha));
}

void CreditsMenu::DrawOverlay(Zest::Graphics* const g)
{
    // The shade goes under the background picture, which is drawn from the screen's corner.
    DialogParts::ShadeScreen(g, *this);
    g->SetColorizeImages(true);
    g->SetColor(Zest::Color::White);
    g->DrawImage(IMAGE_GAME_BACKGROUND_CREDITS, 0, 0);

    g->SetFont(FONT_IN_GAME_LABELS);
    // The offset is truncated to whole pixels, and each line sits kLineSpacing below the one
    // before it.
    const int32_t first = static_cast<int32_t>(mScrollY);
    for (size_t i = 0; i < mLines.size(); ++i) {
        const int32_t position = first + kLineSpacing * static_cast<int32_t>(i);
        // Lines outside the band are skipped, which spares drawing the ones that LineAlpha would
        // leave fully transparent.
        if (!IsInBand(position))
            continue;
        g->SetColor(mLines[i].mColor.WithAlpha(LineAlpha(position)));
        g->WriteString(mLines[i].mText, 0, position + kBaselineOffset, DialogParts::kScreenWidth, 0);
    }
    // The scan lines are drawn last, over the text.
    if (GameOptionsHolder::Instance().mScanLines)
        DialogParts::DrawScanLines(g, *this);
}

// The screen is deleted after this update; the host outlives the call.
void CreditsMenu::OnBack() { mApp->BackFromCredits(); }
