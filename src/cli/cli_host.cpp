/*
 * Host callbacks for the command line. Messages go to stderr and answer No, errors are kept in
 * mLastError, and progress is drawn as one overwritten percentage line.
 */
#include "cli/cli_host.h"

#include "doc/strings.h"

#include <algorithm>
#include <cstdio>

namespace pigmenta::cli {

MsgAnswer CliHost::messageBox(int stringId, MsgStyle, const std::string&)
{
    std::fprintf(stderr, "pigmenta-cli: %s\n", LoadString(stringId));
    return MsgAnswer::No;
}

void CliHost::showError(const std::string& text)
{
    mLastError = text;
}

void CliHost::progressBegin(int passes)
{
    mPasses = passes;
    mPass = 0;
    mShown = -1;
}

void CliHost::progressEnd()
{
    // "\r\033[K" returns to the start of the line and clears it, removing the percentage.
    if (mShowProgress && mShown >= 0) std::fputs("\r\033[K", stderr);
    mPasses = 0;
    mShown = -1;
}

void CliHost::progressPass()
{
    ++mPass;
}

bool CliHost::progressStep(int done, int total)
{
    if (!mShowProgress || mPasses <= 0 || total <= 0) return false;
    // Example: 2 passes, in pass 2, 49 of 100 done: (1 + 50/100) / 2 = 0.75, which draws 75%.
    const int pass = std::min(std::max(mPass, 1), mPasses);
    const double part = (pass - 1 + double(done + 1) / total) / mPasses;
    draw(int(part * 100));
    return false;
}

void CliHost::draw(int percent)
{
    // The same percentage is not written twice.
    if (percent == mShown) return;
    mShown = percent;
    std::fprintf(stderr, "\rGenerating template  Processed: %d%%", percent);
    std::fflush(stderr);
}

} // namespace pigmenta::cli
