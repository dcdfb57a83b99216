// The Glow look: dark backgrounds, so the check-box indicators need their own drawing to be seen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>

#include "atelier/shell/forms/GlowStyle.h"

namespace {

bool holdsColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    return false;
}

} // namespace

TEST(GlowStyle, CheckBoxIndicatorsShowCheckedOrNot)
{
    for (bool checked : {false, true}) {
        QCheckBox box("Identified");
        box.setStyleSheet(glowStyleSheet());
        box.setChecked(checked);
        box.resize(120, 24);
        QImage image = box.grab().toImage();
        EXPECT_TRUE(holdsColour(image, qRgb(0xc8, 0x9b, 0x4a))) << "indicator border, checked " << checked;
        EXPECT_EQ(holdsColour(image, qRgb(0xe0, 0xb0, 0x5a)), checked);
    }
}
