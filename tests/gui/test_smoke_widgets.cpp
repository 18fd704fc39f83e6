#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

// The offscreen platform paints real widgets: a grab has the widget's size.
TEST(OffscreenPlatform, WidgetsPaint)
{
    QLabel label(QStringLiteral("Pigmenta"));
    label.resize(120, 30);
    label.show();
    const QPixmap shot = label.grab();
    EXPECT_EQ(shot.size(), label.size());
}
