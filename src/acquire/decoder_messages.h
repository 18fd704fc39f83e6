#pragma once
// DecoderMessages: while one lives, what picture decoders say is caught
// instead of reaching stderr. Decoders speak two ways: through Qt's message
// handler (libjpeg, libtiff and the image plugins' own warnings) and straight
// to stderr (libpng's errors). Most of it is noise about files that read well
// (an unusual colour profile, an unknown tag); the few messages that mean the
// picture is damaged are kept, and the caller turns the first into one
// warning for the user.
//
// One at a time, on the thread that reads pictures; stderr is redirected for
// the object's life, so it should cover the decoding only.

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <sys/types.h>

namespace pigmenta {

class DecoderMessages {
public:
    DecoderMessages();
    ~DecoderMessages();
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    // The first message so far that says the data is damaged, or empty.
    QString damage();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    void note(const QString& text);
    void collectStderr();

    QtMessageHandler mPrevious;
    QString mDamage;
    std::FILE* mCapture = nullptr; // unnamed file that stderr writes to meanwhile
    int mSavedStderr = -1;
    off_t mReadOffset = 0; // bytes of the capture already looked at
};

} // namespace pigmenta
