/*
 * Wraps an AnimatedWidget as a one-shot effect: set up once on the effect strip, restarted from
 * its first frame with a tint, then stepped and drawn only while its status is ANIM_RUNNING.
 */
#include "game/entities/EntityEffect.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "game/resources/AnimatedWidget.h"
#include "game/resources/Res.h"

void SetUpEntityEffect(AnimatedWidget& effect)
{
    SetupAnimatedWidget(effect, IMAGE_GAME_EFFECTANIM_001);
}

void RestartEntityEffect(AnimatedWidget& effect, const Zest::Color& tint)
{
    effect.ResetFrame();
    effect.mStatus = ANIM_RUNNING;
    effect.SetColor(tint);
}

void AdvanceEntityEffect(AnimatedWidget& effect)
{
    if (effect.mStatus == ANIM_RUNNING)
        effect.Update();
}

void DrawEntityEffect(Zest::Graphics* const g, AnimatedWidget& effect, const XtremaPHX2D::Vec2& centre)
{
    if (effect.mStatus != ANIM_RUNNING)
        return;
    // Half the widget's size puts its centre on the point; a 64x64 widget centred at (100, 50)
    // draws from (68, 18).
    const float dx = centre.x - static_cast<float>(effect.mWidth) / 2.0f;
    const float dy = centre.y - static_cast<float>(effect.mHeight) / 2.0f;
    g->TranslateFloat(dx, dy);
    effect.Draw(g);
    // Undoing the translation keeps later drawing unshifted.
    g->TranslateFloat(-dx, -dy);
}
