/*
 * Builds the options panel. On joining the manager it makes two volume sliders, six check boxes
 * and the Credits and Done buttons as top-level widgets, placed from the panel's own position; on
 * leaving it releases them all. The controls report through SliderValueChanged and
 * CheckboxChecked, which write each change straight into the shared GameOptions and pass the
 * volumes, tips and mute on pause on to the host. Only full screen waits for Done. Credits takes
 * the panel out of the manager, and OnCreditsClosed puts it back, which rebuilds every control.
 */
#include "game/screens/OptionsMenu.h"

#include "framework/app/common/Assert.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/model/GameOptions.h"
#include "game/resources/Res.h"
#include "game/model/StringTable.h"
#include "game/screens/DialogParts.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MenuItem.h"
#include "game/screens/MenuServices.h"
#include "game/screens/OptionsControls.h"
#include "game/screens/OptionsMenuHost.h"
#include "game/screens/TextStyleHost.h"

namespace {

const char* const kTitleKey = "LABEL_OPTIONS";
const char* const kCreditsKey = "BTN_CREDITS";
const char* const kDoneKey = "BTN_DONE";

// The sliders' tops, and their labels' baselines just above them, centred across the panel.
constexpr int32_t kMusicSliderY = 100;
constexpr int32_t kSfxSliderY = 190;
constexpr int32_t kMusicLabelY = 90;
constexpr int32_t kSfxLabelY = 180;

// The check boxes lie in two columns of three rows; each label starts right of its box,
// with its baseline level with the box's lower part.
constexpr int32_t kLeftColumnX = 40;
constexpr int32_t kRightColumnX = 220;
constexpr int32_t kFirstRowY = 260;
constexpr int32_t kRowHeight = 40;
constexpr int32_t kLabelOffsetX = 40;
constexpr int32_t kLabelOffsetY = 20;

// The buttons' tops above the panel's lower edge.
constexpr int32_t kCreditsFromBottom = 120;
constexpr int32_t kDoneFromBottom = 70;

// One check box's label: its string key, its column's x, and its row, which RowY turns into a y.
struct BoxLabel {
    const char* mKey;
    int32_t mX;
    int32_t mRow;
};

// Same order and positions as the boxes made in AddedToManager; moving a box means changing both
// places.
const BoxLabel kBoxLabels[] = {
    {"LABEL_FULLSCREEN", kLeftColumnX, 0},      {"LABEL_ANIMALNAMES", kRightColumnX, 0},
    {"LABEL_HINTFEATURE", kLeftColumnX, 1},     {"LABEL_SCANLINESFEATURE", kRightColumnX, 1},
    {"LABEL_TUTORIALTIPS", kLeftColumnX, 2},    {"LABEL_MUTEONPAUSE", kRightColumnX, 2},
};

// Row 2, for example, gives 260 + 2 × 40 = 340.
int32_t RowY(const int32_t row) { return kFirstRowY + row * kRowHeight; }

} // namespace

OptionsMenu::OptionsMenu(OptionsMenuHost* const app, const TextStyleHost* const textStyle)
    : mApp(app), mTextStyle(textStyle)
{
}

void OptionsMenu::AddedToManager(Zest::WidgetManager* const manager)
{
    Widget::AddedToManager(manager);
    // Stored before any control is made, because AddSlider and AddCheckbox add through it. It also
    // stays set after leaving, for OnCreditsClosed.
    mManager = manager;
    GameOptions& options = GameOptionsHolder::Instance();
    // The controls take absolute positions from mX and mY, so the panel must already be placed
    // when it joins.
    mMusicSlider = AddSlider(MUSIC_SLIDER, kMusicSliderY, options.mMusicVolume);
    mSfxSlider = AddSlider(SFX_SLIDER, kSfxSliderY, options.mSfxVolume);
    // The box follows the window as it is; Done applies a change.
    mFullScreenCheckbox = AddCheckbox(FULL_SCREEN_BOX, kLeftColumnX, RowY(0), !mApp->IsWindowed(), false);
    // Names, hint and scan lines write their own value back as they are made.
    mAnimalNamesCheckbox = AddCheckbox(ANIMAL_NAMES_BOX, kRightColumnX, RowY(0), options.mAnimalNames, true);
    mHintCheckbox = AddCheckbox(HINT_BOX, kLeftColumnX, RowY(1), options.mHintFeature, true);
    mScanLinesCheckbox = AddCheckbox(SCAN_LINES_BOX, kRightColumnX, RowY(1), options.mScanLines, true);
    // Not told: the tips would clear the player's seen tips, mute on pause would mute.
    mTutorialTipsCheckbox = AddCheckbox(TUTORIAL_TIPS_BOX, kLeftColumnX, RowY(2), options.mTutorialTips, false);
    mMuteOnPauseCheckbox = AddCheckbox(MUTE_ON_PAUSE_BOX, kRightColumnX, RowY(2), options.mMuteOnPause, false);
    // Button tops are measured from the panel's bottom: Credits at mHeight − 120, and Done 50
    // pixels lower.
    mCreditsButton = AddButton(kCreditsKey, mHeight - kCreditsFromBottom, &OptionsMenu::OnCredits);
    mDoneButton = AddButton(kDoneKey, mHeight - kDoneFromBottom, &OptionsMenu::OnDone);
}

CustomOptionsSlider* OptionsMenu::AddSlider(const int32_t id, const int32_t y, const double value)
{
    auto* const slider = new CustomOptionsSlider(id, this);
    const int32_t width = IMAGE_GAME_SLIDER_RAIL->GetWidth();
    // The rail's spare width is split evenly on both sides of the panel.
    slider->Resize(mX + (mWidth - width) / 2, mY + y, width, kSliderHeight);
    slider->SetValue(value);
    slider->mOwnerMenu = this;
    mManager->AddWidget(slider);
    return slider;
}

CustomOptionsCheckbox* OptionsMenu::AddCheckbox(const int32_t id, const int32_t x, const int32_t y,
                                                const bool checked, const bool tellListener)
{
    auto* const box = new CustomOptionsCheckbox(id, this);
    box->Resize(mX + x, mY + y, IMAGE_GAME_CHECKBOX_UNCHECKED->GetWidth(),
                IMAGE_GAME_CHECKBOX_UNCHECKED->GetHeight());
    // With tellListener true, CheckboxChecked runs at once and writes the value back to the
    // options.
    box->SetChecked(checked, tellListener);
    box->mOwnerMenu = this;
    mManager->AddWidget(box);
    return box;
}

MenuItem* OptionsMenu::AddButton(const char* const labelKey, const int32_t y, void (OptionsMenu::*const action)())
{
    const int32_t x = mX + (mWidth - IMAGE_GAME_BUTTON_LARGE->GetWidth()) / 2;
    MenuItem* const button =
        DialogParts::AddLargeButton(*this, x, mY + y, GetGameString(labelKey), mTextStyle->GetTextColor(),
                                    mTextStyle->GetHighlightTextColor(), MenuItem::Action(this, action));
    // Above the panel's kOverlayPriority, so the button is drawn over the panel.
    button->mOverlayPriority = kButtonPriority;
    return button;
}

template <typename Control>
void OptionsMenu::ReleaseControl(Control*& control)
{
    if (control == nullptr)
        return;
    ReleaseWidget(control);
    control = nullptr;
}

void OptionsMenu::RemovedFromManager(Zest::WidgetManager* const manager)
{
    // The buttons are among the menu's items, which go here.
    BasicMenu::RemovedFromManager(manager);
    mDoneButton = nullptr;
    mCreditsButton = nullptr;
    ReleaseControl(mMusicSlider);
    ReleaseControl(mSfxSlider);
    ReleaseControl(mFullScreenCheckbox);
    ReleaseControl(mTutorialTipsCheckbox);
    ReleaseControl(mAnimalNamesCheckbox);
    ReleaseControl(mHintCheckbox);
    ReleaseControl(mScanLinesCheckbox);
    ReleaseControl(mMuteOnPauseCheckbox);
}

void OptionsMenu::Draw(Zest::Graphics*) { DeferOverlay(kOverlayPriority); }

void OptionsMenu::DrawOverlay(Zest::Graphics* const g)
{
    DialogParts::ShadeScreen(g, *this);
    g->SetColorizeImages(true);
    g->SetColor(Zest::Color::White);
    g->DrawImageAtFloat(IMAGE_GAME_SUBMENU, 0.0f, 0.0f);
    DialogParts::DrawTitle(g, GetGameString(kTitleKey), 0, DialogParts::kTitleBaseline, mWidth);
    g->SetColor(mTextStyle->GetTextColor());
    g->WriteString(GetGameString("LABEL_MUSICVOL"), 0, kMusicLabelY, mWidth, 0);
    g->WriteString(GetGameString("LABEL_SOUNDVOL"), 0, kSfxLabelY, mWidth, 0);
    // Each box label starts kLabelOffsetX right of its box and sits kLabelOffsetY below the box's
    // top.
    for (const BoxLabel& label : kBoxLabels)
        g->WriteString(GetGameString(label.mKey), label.mX + kLabelOffsetX, RowY(label.mRow) + kLabelOffsetY);
    // The scan lines follow the option live, so ticking the box shows the change at once.
    if (GameOptionsHolder::Instance().mScanLines)
        DialogParts::DrawScanLines(g, *this);
}

void OptionsMenu::SliderValueChanged(const int id, const double value)
{
    GameOptions& options = GameOptionsHolder::Instance();
    switch (id) {
    case MUSIC_SLIDER:
        options.mMusicVolume = value;
        mApp->SetMusicVolume(value);
        break;
    case SFX_SLIDER:
        options.mSfxVolume = value;
        mApp->SetSfxVolume(value);
        // A sample of the new level once the thumb is let go or a press on the rail ends,
        // not on every step of a drag.
        ZEST_ASSERT(mSfxSlider != nullptr);
        if (!mSfxSlider->mDragging)
            GetMenuServices().PlaySoundEffect(SOUND_BUTTON_ACTION);
        break;
    default:
        break;
    }
}

void OptionsMenu::CheckboxChecked(const int id, const bool checked)
{
    GameOptions& options = GameOptionsHolder::Instance();
    switch (id) {
    case FULL_SCREEN_BOX:
        // Applied by Done. The box keeps no keyboard focus.
        mManager->SetFocus(this);
        break;
    case TUTORIAL_TIPS_BOX:
        options.mTutorialTips = checked;
        // Only turning tips on resets the seen tips; turning them off just stores the flag.
        if (checked)
            mApp->ShowAllTipsAgain();
        break;
    case MUTE_ON_PAUSE_BOX:
        options.mMuteOnPause = checked;
        mApp->MuteOnPauseChanged(checked);
        break;
    case ANIMAL_NAMES_BOX:
        options.mAnimalNames = checked;
        break;
    case HINT_BOX:
        options.mHintFeature = checked;
        break;
    case SCAN_LINES_BOX:
        options.mScanLines = checked;
        break;
    default:
        break;
    }
}

void OptionsMenu::OnCredits()
{
    mApp->ShowCredits();
    // Leaving the manager releases every control. When OnCreditsClosed re-adds the panel,
    // AddedToManager makes them again from the current options.
    mManager->RemoveWidget(this);
}

void OptionsMenu::OnCreditsClosed()
{
    // mManager survives the removal, so the panel rejoins the same manager; the assert also
    // requires it to have no parent.
    ZEST_ASSERT(mManager != nullptr && mParent == nullptr);
    mApp->RemoveCredits();
    mManager->AddWidget(this);
}

void OptionsMenu::OnDone()
{
    // The main menu's buttons come back; with no main menu this step is skipped.
    if (MainMenu* const mainMenu = mApp->GetMainMenu())
        mainMenu->EnableItems();
    ZEST_ASSERT(mFullScreenCheckbox != nullptr);
    // Read before RemoveOptionsMenu, after which the box is gone.
    mApp->SetFullScreen(mFullScreenCheckbox->mChecked);
    // The menu is deleted after the current update; nothing of it is touched past here.
    mApp->RemoveOptionsMenu();
}
