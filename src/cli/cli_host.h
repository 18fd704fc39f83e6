#pragma once
// The document's host on the command line: no questions (every message is
// answered No and printed), no windows, and a progress line on stderr when it
// is a terminal.

#include "doc/doc_host.h"

#include <string>

namespace pigmenta::cli {

class CliHost : public DocHost {
public:
    explicit CliHost(bool showProgress) : mShowProgress(showProgress) {}

    MsgAnswer messageBox(int stringId, MsgStyle style, const std::string& arg = {}) override;
    void showError(const std::string& text) override;
    void progressBegin(int passes) override;
    void progressEnd() override;
    void progressPass() override;
    bool progressStep(int done, int total) override;

    const std::string& lastError() const { return mLastError; }

private:
    void draw(int percent);

    bool mShowProgress;
    int mPasses = 0;
    int mPass = 0;
    int mShown = -1;
    std::string mLastError;
};

} // namespace pigmenta::cli
