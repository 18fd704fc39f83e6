/*
 * Catches what decoders say on two channels while an object lives. Qt messages reach the static
 * handle through the installed handler and the gActive pointer; stderr is pointed at an unnamed
 * temporary file that collectStderr reads back line by line. Every message goes through note,
 * which keeps only the first that matches a damage sign.
 */
#include "acquire/decoder_messages.h"

#include <QStringList>

#include <unistd.h>

namespace pigmenta {

namespace {

// The one live object; handle is a plain function pointer and reaches it only through this.
DecoderMessages* gActive = nullptr;

bool meansDamage(const QString& text)
{
    static const char* const kSigns[] = {
        "premature end", "corrupt",   "truncat",          "incomplete",           "unexpected end",
        "short read",    "crc error", "extraneous bytes", "not enough image data"};
    // The signs are lower-case fragments matched against the lowered text, so "truncat" catches
    // both "Truncated" and "truncation".
    const QString lower = text.toLower();
    for (const char* sign : kSigns)
        if (lower.contains(QLatin1String(sign))) return true;
    return false;
}

} // namespace

DecoderMessages::DecoderMessages() : mPrevious(qInstallMessageHandler(&DecoderMessages::handle))
{
    gActive = this;
    // Flushing first keeps output buffered before the redirect from landing in the capture.
    std::fflush(stderr);
    mCapture = std::tmpfile();
    if (!mCapture) return;
    mSavedStderr = ::dup(STDERR_FILENO);
    // On any failure stderr is left where it was and only the Qt channel is caught.
    if (mSavedStderr < 0 || ::dup2(::fileno(mCapture), STDERR_FILENO) < 0) {
        if (mSavedStderr >= 0) ::close(mSavedStderr);
        mSavedStderr = -1;
        std::fclose(mCapture);
        mCapture = nullptr;
    }
}

DecoderMessages::~DecoderMessages()
{
    // The capture is read before stderr is restored, so output up to the end still counts.
    collectStderr();
    if (mSavedStderr >= 0) {
        ::dup2(mSavedStderr, STDERR_FILENO);
        ::close(mSavedStderr);
    }
    if (mCapture) std::fclose(mCapture);
    gActive = nullptr;
    qInstallMessageHandler(mPrevious);
}

QString DecoderMessages::damage()
{
    collectStderr();
    return mDamage;
}

void DecoderMessages::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Fatal messages are passed to the previous handler instead, so they take their usual course.
    if (gActive && type != QtFatalMsg) {
        gActive->note(text);
        return;
    }
    if (gActive && gActive->mPrevious) gActive->mPrevious(type, context, text);
}

void DecoderMessages::note(const QString& text)
{
    if (mDamage.isEmpty() && meansDamage(text)) mDamage = text.trimmed();
}

// Reads what was written to stderr since the last call, line by line.
void DecoderMessages::collectStderr()
{
    if (!mCapture) return;
    std::fflush(stderr);
    const int fd = ::fileno(mCapture);
    QByteArray bytes;
    char buf[4096];
    ssize_t n;
    // stderr shares the file's offset, which stays at the end: read by
    // position instead.
    while ((n = ::pread(fd, buf, sizeof buf, mReadOffset)) > 0) {
        bytes.append(buf, n);
        mReadOffset += n;
    }
    // Blank lines are skipped; the bytes are decoded in the local 8-bit encoding.
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.trimmed().isEmpty()) note(QString::fromLocal8Bit(line));
}

} // namespace pigmenta
