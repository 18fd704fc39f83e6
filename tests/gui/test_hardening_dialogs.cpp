// Dialogs a user must be able to tell apart and read: the export dialogs
// say what they save, and the pattern type list has its label.
#include "acquire/picture_transfer.h"
#include "app/dialogs/pattern_type_dialog.h"
#include "doc_fixture.h"
#include "test_dialogs_driver.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>

#include <gtest/gtest.h>

namespace pigmenta {
namespace {

using test::DocTest;
using test::onModal;

// This converts the fixture's std::string paths for the Qt calls.
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// A label whose buddy is the list gives the combo box a readable name and a keyboard shortcut.
TEST(DialogsPatternType, TheListHasALabel)
{
    dialogs::PatternTypeDialog dialog(5);
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("type"));
    ASSERT_NE(list, nullptr);
    bool labelled = false;
    // Any one label pointing at the list is enough. The || skips the check once one has been
    // found.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labelled = labelled || label->buddy() == list;
    EXPECT_TRUE(labelled);
}

class PictureFilesDesktop : public DocTest {};

TEST_F(PictureFilesDesktop, EachExportSaysWhatItSaves)
{
    prepared();
    // The three folders and the transfer's own folder all point at the test folder.
    PictureFolders folders{q(dir.path()), q(dir.path()), q(dir.path())};
    PictureTransfer transfer(*doc, folders, q(dir.path()), nullptr);
    // Each case pairs a save method, called through a member pointer, with the title its chooser
    // must show.
    const struct {
        bool (PictureTransfer::*save)();
        const char* title;
    } cases[] = {{&PictureTransfer::savePicture, "Save Picture As"},
                 {&PictureTransfer::saveConvertedPicture, "Export Converted Picture"},
                 {&PictureTransfer::savePattern, "Export Painting Pattern"}};
    for (const auto& c : cases) {
        QString shown;
        // The handler records the chooser's title and then cancels, so nothing is written.
        onModal<QFileDialog>([&shown](QFileDialog* d) {
            shown = d->windowTitle();
            d->reject();
        });
        // A cancelled save returns false. The title is checked after the call, because it is only
        // recorded while the chooser is open.
        EXPECT_FALSE((transfer.*c.save)());
        EXPECT_EQ(shown, QString::fromLatin1(c.title));
    }
}

// A truncated JPEG still loads (its lower part grey), and the user is told.
TEST_F(PictureFilesDesktop, ADamagedPictureLoadsWithAWarning)
{
    QImage photo(400, 300, QImage::Format_RGB888);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixelColor(x, y, QColor(x % 256, y % 256, 90));
    const QString whole = q(dir.file("whole.jpg")), cut = q(dir.file("cut.jpg"));
    ASSERT_TRUE(photo.save(whole, "JPEG"));
    QFile in(whole), out(cut);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    // Keeping only the first half of the bytes cuts off the end of the JPEG data.
    out.write(in.readAll().left(int(in.size() / 2)));
    out.close();

    PictureFolders folders{q(dir.path()), q(dir.path()), q(dir.path())};
    PictureTransfer transfer(*doc, folders, q(dir.path()), nullptr);
    std::vector<QString> messages;
    // Messages are collected here instead of being shown, so they can be counted.
    transfer.setErrorSink([&](const QString& m) { messages.push_back(m); });
    for (const QString& path : {whole, cut}) {
        // The chooser is replaced by a function that returns the path, so no dialog opens.
        transfer.setOpenChooser([path](QWidget*, const QString&) { return path; });
        host.answers = {MsgAnswer::No};
        ASSERT_TRUE(transfer.loadPicture());
    }
    // Of the two loads, only the cut file produces a message.
    ASSERT_EQ(messages.size(), 1u); // the whole picture said nothing
    EXPECT_TRUE(messages[0].contains(QStringLiteral("seems damaged"))) << messages[0].toStdString();
    // The damaged picture still became the document's picture.
    EXPECT_TRUE(doc->hasInitial());
}

} // namespace
} // namespace pigmenta
