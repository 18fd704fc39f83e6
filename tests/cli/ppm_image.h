/*
 * Holds a P6 picture as its width, height and packed RGB bytes; readPpm parses a file into it and
 * writePpm writes it back in the same header layout.
 */
#pragma once
// Binary PPM (P6) pictures: what pdftoppm renders and what a test can write
// as input without an image library.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct PpmImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top first, 3 bytes a pixel

    struct Pixel {
        int r, g, b;
    };
    Pixel at(int x, int y) const
    {
        // Pixels are packed row after row with 3 bytes each: in a width of 4, pixel (1, 2) starts
        // at (2·4+1)·3 = 27.
        const size_t i = (size_t(y) * width + x) * 3;
        return Pixel{rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    void set(int x, int y, Pixel p)
    {
        const size_t i = (size_t(y) * width + x) * 3;
        rgb[i] = uint8_t(p.r);
        rgb[i + 1] = uint8_t(p.g);
        rgb[i + 2] = uint8_t(p.b);
    }
};

inline PpmImage readPpm(const std::string& path)
{
    PpmImage img;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> img.width >> img.height >> maxValue;
    // Skips the single whitespace byte after the maximum value, so the read below starts at the
    // first pixel byte.
    in.get();
    // Only 8-bit P6 files with a positive size are accepted; anything else gives an empty image of
    // width 0.
    if (magic != "P6" || maxValue != 255 || img.width <= 0 || img.height <= 0) return PpmImage{};
    img.rgb.resize(size_t(img.width) * img.height * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), std::streamsize(img.rgb.size()));
    // A file too short for its stated size also gives an empty image.
    return in ? img : PpmImage{};
}

inline void writePpm(const std::string& path, const PpmImage& img)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << img.width << " " << img.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(img.rgb.data()), std::streamsize(img.rgb.size()));
}
