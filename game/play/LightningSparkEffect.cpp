/*
 * Draws a spark timeline as glowing cels from one strip picture. Draw hands the effect itself to
 * DrawSparks, which accepts other timelines too, gets a cel for each spark from SparkCel and
 * paints them around one shared point.
 */
#include "game/play/LightningSparkEffect.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/FieldView.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

int LightningSparkEffect::SparkCel(int life, float angle, int sparkLife, int columns)
{
    if (columns < 1)
        return 0;
    // Rounding up spreads the whole life over the strip. For a spark life of 20 and 5 columns a
    // cel lasts 4 updates: life 20 gives 5, clamped to 4, and life 7 gives 1, or 3 when the angle
    // is negative.
    const int perCel = std::max(1, (sparkLife + columns - 1) / columns);
    int cel = std::clamp(life / perCel, 0, columns - 1);
    if (angle < 0.0f)
        cel = columns - 1 - cel;
    return cel;
}

void LightningSparkEffect::Draw(Graphics* g, int x, int y)
{
    DrawSparks(g, *this, x, y);
}

void LightningSparkEffect::DrawSparks(Graphics* g, const SparkTimeline& sparks, int x, int y)
{
    Image* image = IMAGE_LIGHTNING_BALLSPARK;
    if (!image || sparks.GetSparks().empty())
        return;
    const int columns = std::max(1, image->mNumCols);
    const int celWidth = image->mWidth / columns;
    const float toPixels = float(FieldView::BoardHeight()) / 600.0f;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, 200));
    g->SetDrawMode(1);
    for (const Spark& spark : sparks.GetSparks())
    {
        const int cel = SparkCel(spark.mLife, spark.mAngle, kSparkLife, columns);
        Transform transform;
        transform.Scale(sparks.GetScale(), sparks.GetScale());
        // The angle's sign only picks the cel order, so the turn uses its size alone.
        transform.RotateRad(std::fabs(spark.mAngle));
        g->DrawImageTransform(image, transform, TRect<int>(cel * celWidth, 0, celWidth, image->mHeight),
                              x * toPixels, y * toPixels);
    }
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
    g->SetColor(Color::White);
}

RirSparks* LightningSparkEffect::Create()
{
    return new LightningSparkEffect();
}

} // namespace Vask
