/*
 * Checks that QtSettings stores values in an INI file under their section and key, and that a new
 * instance on the same file reads them back. A missing entry, or text read as an int, returns the
 * caller's default. Pattern parameters are round-tripped the same way: they are written through
 * one settings object and read through a reopened one after sync succeeds.
 */
#include "app/qt_settings.h"
#include "doc/tessel_params.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using namespace pigmenta;
using pigmenta::test::TempDir;
using pigmenta::test::readAll;

TEST(QtSettings, ValuesSurviveAReopenUnderTheirSectionAndKey)
{
    TempDir dir;
    const QString file = QString::fromStdString(dir.file("pigmenta.ini"));
    {
        QtSettings s(file);
        s.setInt("SETTINGS", "TESSELMETHOD", 2);
        s.setString("PATHS", "PROJECTS", "/home/ann/Projects");
        s.setString("WIZARD", "LAST0", "/home/ann/Projects/cat.mop");
        ASSERT_TRUE(s.sync());
    }
    QtSettings again(file);
    EXPECT_EQ(again.getInt("SETTINGS", "TESSELMETHOD", 5), 2);
    EXPECT_EQ(again.getString("PATHS", "PROJECTS", ""), "/home/ann/Projects");
    EXPECT_EQ(again.getInt("SETTINGS", "NEEDEDNUMCOLORS", 32), 32); // never written
    // The stored value is a path, so reading it as an int returns the default 7.
    EXPECT_EQ(again.getInt("PATHS", "PROJECTS", 7), 7);              // not a number
    const std::string text = readAll(dir.file("pigmenta.ini"));
    EXPECT_NE(text.find("[SETTINGS]"), std::string::npos) << text;
    EXPECT_NE(text.find("TESSELMETHOD=2"), std::string::npos) << text;
}

TEST(QtSettings, PatternParametersRoundTripThroughTheFile)
{
    TempDir dir;
    const QString file = QString::fromStdString(dir.file("p.ini"));
    QtSettings s(file);
    CTesselParams params(s, PIGMENTA_BRANDS_DIR);
    params.setBorderColor(0x123456);
    params.setPenWidth(7);
    params.writeSettings(s);
    ASSERT_TRUE(s.sync());
    QtSettings reopened(file);
    CTesselParams back(reopened, PIGMENTA_BRANDS_DIR);
    EXPECT_EQ(back.borderColor(), 0x123456);
    EXPECT_EQ(back.penWidth(), 7);
    EXPECT_EQ(back.brandFile(), params.brandFile());
}
