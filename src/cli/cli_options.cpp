/*
 * Holds the tables that turn --paper and --dpi words into the indices kept in the settings, and a
 * range-checked whole-number parse for numeric options. Each table is a function-local static, so
 * it is built once, on first use, and every caller shares the same map.
 */
#include "cli/cli_options.h"

namespace pigmenta::cli {

const std::map<QString, int>& paperOptions()
{
    // Keys are lower case, so callers lower the user's word before the lookup.
    static const std::map<QString, int> papers = {{QStringLiteral("letter"), 0},
                                                  {QStringLiteral("legal"), 1},
                                                  {QStringLiteral("executive"), 2},
                                                  {QStringLiteral("a4"), 3},
                                                  {QStringLiteral("a5"), 4}};
    return papers;
}

const std::map<QString, int>& dpiOptions()
{
    static const std::map<QString, int> dpi = {
        {QStringLiteral("150"), 0},  {QStringLiteral("300"), 1},  {QStringLiteral("600"), 2},
        {QStringLiteral("1200"), 3}, {QStringLiteral("2400"), 4}, {QStringLiteral("4800"), 5}};
    return dpi;
}

std::optional<int> intIn(const QString& text, int lo, int hi)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // Text that toInt cannot read, such as "" or "4.5", gives nothing. Both bounds are inclusive:
    // intIn("256", 2, 256) is 256.
    if (!ok || v < lo || v > hi) return std::nullopt;
    return v;
}

} // namespace pigmenta::cli
