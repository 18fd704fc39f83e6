/*
 * Decides whether a width and height are over kMaxImagePixels and, when they are, builds the
 * sentence for the user. Both public checks share tooLarge for the test and sizeText for the sides
 * and memory figure; they differ only in bytes per pixel and the advice that ends the message.
 */
#include "pattern/resource_limits.h"

#include <cstdio>

namespace pigmenta {

namespace {

// Zero or negative sides are never too large here; they pass as no problem.
bool tooLarge(int64_t width, int64_t height)
{
    // Checked in two steps so that absurd sides cannot overflow the product.
    if (width <= 0 || height <= 0) return false;
    // A side above the limit fails on its own, so the product below only multiplies sides of at
    // most 200 million, well inside int64.
    if (width > kMaxImagePixels || height > kMaxImagePixels) return true;
    return width * height > kMaxImagePixels;
}

std::string sizeText(int64_t width, int64_t height, int64_t bytesPerPixel)
{
    char text[96];
    // Sides up to 2^31 multiply safely in double for a figure of 3 digits.
    std::snprintf(
        text, sizeof text, "%lld \xC3\x97 %lld pixels (%s)", (long long)width, (long long)height,
        formatBytes(int64_t(double(width) * double(height) * double(bytesPerPixel))).c_str());
    return text;
}

} // namespace

std::string formatBytes(int64_t bytes)
{
    char text[32];
    // Below a billion the count is rounded up to whole megabytes: 1 byte shows as 1 MB, and
    // 999,999,999 as 1000 MB.
    if (bytes >= 1'000'000'000)
        std::snprintf(text, sizeof text, "%.1f GB", double(bytes) / 1e9);
    else
        std::snprintf(text, sizeof text, "%lld MB", (long long)((bytes + 999'999) / 1'000'000));
    return text;
}

std::optional<std::string> pictureSizeProblem(int64_t width, int64_t height)
{
    if (!tooLarge(width, height)) return std::nullopt;
    return "The picture is " + sizeText(width, height, kPictureBytesPerPixel) + ", more than the " +
           std::to_string(kMaxImagePixels / 1'000'000) + " megapixels this program holds.";
}

std::optional<std::string> patternSizeProblem(int64_t width, int64_t height)
{
    if (!tooLarge(width, height)) return std::nullopt;
    return "The pattern would be " + sizeText(width, height, kPatternBytesPerPixel) +
           ". Choose fewer pages or a lower resolution.";
}

} // namespace pigmenta
