#pragma once
// Option values shared by the commands that size or print a pattern.

#include <QString>

#include <map>
#include <optional>

namespace pigmenta::cli {

// --paper names to paper indices, --dpi texts to resolution indices.
const std::map<QString, int>& paperOptions();
const std::map<QString, int>& dpiOptions();
inline constexpr const char* kPaperChoices = "letter, legal, executive, a4 or a5";
inline constexpr const char* kDpiChoices = "150, 300, 600, 1200, 2400 or 4800";

// `text` as a whole number within lo ... hi, or nothing.
std::optional<int> intIn(const QString& text, int lo, int hi);

} // namespace pigmenta::cli
