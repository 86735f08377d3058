/*
 * Runs the startup sequence: the title picture with a rights notice and loading bar, then a
 * company logo, then hands control to navigation. UpdateSmooth drives mState: TITLE_WAIT shows a
 * click-here button once loading reaches 100 percent without failure. The click starts FADE_OUT,
 * which dims the title, swaps in the logo through LOGO_START and LOGO_SHOW, fades that too, and
 * ends in FINISHED. mAlpha is the fade level that Draw applies to everything it paints.
 */
#include "game/screens/TitleScreen.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/LoadingProgressHost.h"
#include "game/screens/MenuItem.h"
#include "game/screens/MenuServices.h"
#include "game/screens/ScreenNavigationHost.h"
#include "game/resources/Res.h"
#include "game/model/StringTable.h"
#include "game/screens/RightsNotice.h"

namespace {

const char* const kClickHereKey = "BTN_CLICK_HERE";

// The notice and the button's label share the title picture's pale yellow.
const Zest::Color kTitleTextColor(239, 234, 135);
const Zest::Color kClickHereOverColor(240, 240, 100);

constexpr int32_t kNoticeBaseline = 590;
constexpr int32_t kLoadingLabelY = 520;
constexpr int32_t kLoadingBarY = 450;
constexpr int32_t kButtonX = 320;
constexpr int32_t kButtonY = 520;
constexpr int32_t kButtonWidth = 160;
constexpr int32_t kButtonHeight = 30;
constexpr int32_t kButtonLabelY = 23;

// Whole percent, truncated: 100 only once loading is complete.
int32_t PercentOf(const double progress) { return static_cast<int32_t>(progress * 100.0); }

} // namespace

TitleScreen::TitleScreen(LoadingProgressHost* const loading, ScreenNavigationHost* const navigation)
    : mLoading(loading), mNavigation(navigation), mImage(IMAGE_TITLE_BACKGROUND)
{
}

TitleScreen::~TitleScreen() { ReleaseClickHereButton(); }

void TitleScreen::RemovedFromManager(Zest::WidgetManager* const manager)
{
    ReleaseClickHereButton();
    Widget::RemovedFromManager(manager);
}

void TitleScreen::ReleaseClickHereButton()
{
    MenuItem* const button = mClickHereButton;
    if (button == nullptr)
        return;
    // Cleared before the release so later calls from the destructor, RemovedFromManager or a click
    // find null and return at once.
    mClickHereButton = nullptr;
    ReleaseWidget(button);
}

void TitleScreen::UpdateSmooth(float)
{
    ++mUpdateCount;
    // PercentOf truncates, so progress 0.999 gives 99 and the button waits for a full 1.0.
    const int32_t percent = PercentOf(mLoading->GetLoadingProgress());
    switch (mState) {
    case TITLE_WAIT:
        // The null check keeps a second button from being made on the updates that follow.
        if (mClickHereButton == nullptr && percent >= 100 && !mLoading->HasLoadingFailed())
            CreateClickHereButton();
        break;
    case FADE_OUT:
        StepFadeOut();
        break;
    case LOGO_START:
        mState = LOGO_SHOW;
        mUpdateCount = 0;
        mAlpha = 0;
        break;
    case LOGO_SHOW:
        // Alpha climbs one step per update, so the logo needs 255 updates to become opaque. It
        // leaves only once that has happened and kLogoShowUpdates have passed.
        if (mAlpha < 255)
            ++mAlpha;
        if (mUpdateCount > kLogoShowUpdates && mAlpha == 255)
            mState = FADE_OUT;
        break;
    default:
        break;
    }

    // Checked after the switch, so the update that reaches FINISHED also hands over, as long as
    // loading still reads 100 percent.
    if (mState == FINISHED && percent == 100) {
        // Kept in a local so the notification does not read a member after the screen has released
        // itself.
        ScreenNavigationHost* const navigation = mNavigation;
        ReleaseWidget(this);
        navigation->TitleScreenIsFinished();
    }
}

void TitleScreen::StepFadeOut()
{
    mAlpha -= kFadeOutStep;
    // The sound plays once, and only while the title fades, not the logo.
    if (mAlpha < kLogoSoundAlpha && mImage == IMAGE_TITLE_BACKGROUND && !mLogoSoundPlayed) {
        mLogoSoundPlayed = true;
        GetMenuServices().PlaySoundEffect(SOUND_LOGO);
    }
    if (mAlpha >= 0)
        return;
    mAlpha = 0;
    // Going below zero ends a fade: the title is followed by the logo, and the logo by nothing,
    // which Draw shows as plain black.
    if (mImage == IMAGE_TITLE_BACKGROUND) {
        mImage = IMAGE_TITLE_COMPANY_LOGO;
        mState = LOGO_START;
    } else {
        mImage = nullptr;
        mState = FINISHED;
    }
}

void TitleScreen::Draw(Zest::Graphics* const g)
{
    g->SetColor(Zest::Color::Black);
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColorizeImages(true);
    g->SetColor(Zest::Color(255, 255, 255, mAlpha));

    // During its own states the logo is drawn at the origin, not centred like mImage.
    if (mState == LOGO_START || mState == LOGO_SHOW) {
        g->DrawImageAtFloat(IMAGE_TITLE_COMPANY_LOGO, 0.0f, 0.0f);
    } else if (mImage != nullptr) {
        g->DrawImage(mImage, (mWidth - mImage->GetWidth()) / 2, (mHeight - mImage->GetHeight()) / 2);
    }
    if (mImage == IMAGE_TITLE_BACKGROUND)
        DrawTitleExtras(g, mLoading->GetLoadingProgress());
}

void TitleScreen::DrawTitleExtras(Zest::Graphics* const g, const double progress) const
{
    g->SetFont(FONT_LEGALS);
    g->SetColor(Zest::Color(kTitleTextColor.mRed, kTitleTextColor.mGreen, kTitleTextColor.mBlue, mAlpha));
    g->WriteString(kRightsNotice, 0, kNoticeBaseline, mWidth, 0);

    g->SetColor(Zest::Color(255, 255, 255, mAlpha));
    if (PercentOf(progress) < 100) {
        g->DrawImageAtFloat(IMAGE_LOADING_LABEL, (mWidth - IMAGE_LOADING_LABEL->GetWidth()) * 0.5f,
                            static_cast<float>(kLoadingLabelY));
    }

    // The bar grows from its left end with the raw fraction: a clip over the whole picture.
    Zest::Image* const bar = IMAGE_LOADING_PROGRESS_BAR;
    // The clip goes on a copy of the graphics, so the caller's g keeps its own clipping. With
    // progress 0.5 and a bar 400 pixels wide, the left 200 pixels show.
    Zest::Graphics barGraphics(*g);
    barGraphics.ClipRect((mWidth - bar->GetWidth()) / 2, kLoadingBarY,
                         static_cast<int32_t>(progress * bar->GetWidth()), bar->GetHeight());
    barGraphics.DrawImageAtFloat(bar, (mWidth - bar->GetWidth()) * 0.5f, static_cast<float>(kLoadingBarY));
}

void TitleScreen::CreateClickHereButton()
{
    auto* const button = new MenuItem();
    mClickHereButton = button;
    button->Resize(0, 0, kButtonWidth, kButtonHeight);
    button->Move(kButtonX, kButtonY);
    button->mFont = FONT_IN_GAME_LABELS;
    button->mLabel = GetGameString(kClickHereKey);
    button->mLabelJustification = 0;
    button->SetLabelY(kButtonLabelY);
    button->SetLabelColor(kTitleTextColor);
    button->SetLabelOverColor(kClickHereOverColor);
    // It fades in, and takes a click only once it is fully shown.
    button->mAlpha = 0.0f;
    button->mFadeState = FADE_IN;
    button->mAction = MenuItem::Action(this, &TitleScreen::OnClickHere);
    mWidgetManager->AddWidget(button);
}

void TitleScreen::OnClickHere()
{
    mState = FADE_OUT;
    ReleaseClickHereButton();
}
