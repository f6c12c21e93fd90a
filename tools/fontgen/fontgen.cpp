// fontgen: renders the game's four font images with FreeType from the DejaVu faces. Each
// image has one cell per character code 32..255 of Windows-1252 and a marker row above the
// cells; the look of each font follows the way the game draws it (grey coverage for the
// silhouette fonts, finished glyphs on the key colour or on black for the others).
//
//   fontgen <stage folder> [<DejaVu folder>]
//
// writes <stage folder>/fonts/<entry name>.bmp. The output depends only on the faces and the
// FreeType version, so two runs give the same bytes.
#include "graphics/Bitmap.h"
#include "graphics/BmpCodec.h"
#include "platform/TextCodePage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t MARKER = 0x00FFFF;
constexpr uint32_t KEY = 0xFF00FF;
constexpr int FIRST_CODE = 32;
constexpr int GLYPH_COUNT = 224;

enum class Look {
    GreyCoverage,   // drawn as a tinted silhouette: grey coverage on black
    KeyedOutlined,  // drawn keyed: finished outlined glyphs on 0xFF00FF
    OpaqueOutlined, // copied whole: finished outlined glyphs on black
};

struct FontSpec {
    const char* fileName; // under fonts/ in the stage
    const char* face;     // DejaVu face file
    int pixelSize;
    int outline; // outline width in pixels (0 none)
    Look look;
    bool smallCaps; // lower-case letters drawn as smaller capitals
    int tracking;   // pixels added to every advance (the game adds its own spacing on top)
    uint32_t fillTop, fillBottom, outlineColour;
};

constexpr FontSpec FONTS[] = {
    {"BreakawayCapsSSK 24.bmp", "DejaVuSansCondensed-Bold.ttf", 19, 0, Look::GreyCoverage, true, 0, 0, 0, 0},
    {"Trebuchet MS 14 bold outlined.bmp", "DejaVuSans-Bold.ttf", 15, 1, Look::KeyedOutlined, false, -1,
     0xFFFFFF, 0xCFE4FF, 0x0A1830},
    {"Arial Black 34 bold outlined.bmp", "DejaVuSans-Bold.ttf", 32, 2, Look::OpaqueOutlined, false, -1,
     0xFFF6B0, 0xFF7A10, 0x6A1C00},
    {"Trebuchet MS 12 bold.bmp", "DejaVuSansCondensed-Bold.ttf", 13, 0, Look::GreyCoverage, false, 0, 0, 0,
     0},
};

// The Unicode character of a Windows-1252 code, 0 for the codes the page leaves undefined.
uint32_t unicodeOf(int code) {
    const std::string utf8 = cp1252ToUtf8(std::string(1, static_cast<char>(code)));
    if (utf8.empty()) {
        return 0;
    }
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.size() == 1) {
        return b(0);
    }
    if (utf8.size() == 2) {
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    }
    return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
}

// The capital of a Windows-1252 lower-case letter, or the code itself.
int capitalOf(int code) {
    if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7)) {
        return code - 0x20;
    }
    switch (code) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return code;
    }
}

// Coverage 0..255 of one glyph cell, cellHeight rows.
struct Cell {
    int width = 0;
    std::vector<uint8_t> coverage;
};

class FontRenderer {
public:
    FontRenderer(FT_Library library, const FontSpec& spec, const std::string& faceFolder) : spec(spec) {
        const std::string path = faceFolder + "/" + spec.face;
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
            face = nullptr;
            return;
        }
        FT_Set_Pixel_Sizes(face, 0, spec.pixelSize);
        ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        cellHeight = ascent + descent + 2 * spec.outline;
    }
    ~FontRenderer() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    bool ok() const { return face != nullptr; }
    int height() const { return cellHeight; }

    Cell render(int code) {
        Cell cell;
        const uint32_t character = (code == 0x7F) ? 0 : unicodeOf(code);
        if (character == 0 || FT_Get_Char_Index(face, character) == 0) {
            return blank(std::max(1, spec.pixelSize / 5));
        }
        int size = spec.pixelSize;
        uint32_t drawn = character;
        if (spec.smallCaps && capitalOf(code) != code) {
            size = (spec.pixelSize * 4 + 2) / 5;
            drawn = unicodeOf(capitalOf(code));
        }
        FT_Set_Pixel_Sizes(face, 0, size);
        const FT_Error error = FT_Load_Char(face, drawn, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
        FT_Set_Pixel_Sizes(face, 0, spec.pixelSize);
        if (error != 0) {
            return blank(std::max(1, spec.pixelSize / 5));
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        const int advance = std::max(1, static_cast<int>((slot->advance.x + 32) >> 6) + spec.tracking);
        // The cell is the advance box, widened only where the ink or its outline reaches
        // past it, so outlined glyphs keep the face's own letter spacing.
        const int left = slot->bitmap_left;
        const int inkWidth = static_cast<int>(bm.width);
        const int start = inkWidth > 0 ? std::min(0, left - spec.outline) : 0;
        const int end = inkWidth > 0 ? std::max(advance, left + inkWidth + spec.outline) : advance;
        const int gx = left - start;
        cell.width = std::max(end - start, 1);
        cell.width = std::min(cell.width, 255);
        cell.coverage.assign(static_cast<size_t>(cell.width) * cellHeight, 0);
        const int baseline = spec.outline + ascent;
        for (int r = 0; r < static_cast<int>(bm.rows); ++r) {
            const int y = baseline - slot->bitmap_top + r;
            if (y < 0 || y >= cellHeight) {
                continue;
            }
            for (int c = 0; c < static_cast<int>(bm.width); ++c) {
                const int x = gx + c;
                if (x >= 0 && x < cell.width) {
                    cell.coverage[static_cast<size_t>(y) * cell.width + x] = bm.buffer[r * bm.pitch + c];
                }
            }
        }
        return cell;
    }

private:
    Cell blank(int width) const {
        Cell cell;
        cell.width = width;
        cell.coverage.assign(static_cast<size_t>(width) * cellHeight, 0);
        return cell;
    }

    const FontSpec& spec;
    FT_Face face = nullptr;
    int ascent = 0;
    int descent = 0;
    int cellHeight = 0;
};

uint32_t lerpColour(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// The coverage of the outline ring around the glyph: the glyph grown by the outline width,
// with a soft outer edge.
std::vector<double> outlineCoverage(const Cell& cell, int height, int radius) {
    std::vector<double> out(cell.coverage.size(), 0.0);
    const int reach = radius + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
            double best = 0.0;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= cell.width || sy >= height) {
                        continue;
                    }
                    const double weight =
                        std::clamp(radius + 0.5 - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
                    best = std::max(best, cell.coverage[static_cast<size_t>(sy) * cell.width + sx] / 255.0 *
                                              weight);
                }
            }
            out[static_cast<size_t>(y) * cell.width + x] = best;
        }
    }
    return out;
}

// Paints one cell into the image at column x0 (rows 1..).
void paintCell(Bitmap& image, const FontSpec& spec, const Cell& cell, int x0, int height) {
    const std::vector<double> ring =
        spec.outline > 0 ? outlineCoverage(cell, height, spec.outline) : std::vector<double>();
    for (int y = 0; y < height; ++y) {
        const double t = height > 1 ? static_cast<double>(y) / (height - 1) : 0.0;
        const uint32_t fill = lerpColour(spec.fillTop, spec.fillBottom, t);
        for (int x = 0; x < cell.width; ++x) {
            const size_t i = static_cast<size_t>(y) * cell.width + x;
            const double cov = cell.coverage[i] / 255.0;
            uint32_t pixel = 0;
            switch (spec.look) {
            case Look::GreyCoverage: {
                const uint32_t v = cell.coverage[i];
                pixel = (v << 16) | (v << 8) | v;
                break;
            }
            case Look::KeyedOutlined: {
                const double alpha = std::max(cov, ring[i]);
                pixel = alpha < 0.5 ? KEY : lerpColour(spec.outlineColour, fill, cov);
                break;
            }
            case Look::OpaqueOutlined: {
                const double alpha = std::max(cov, ring[i]);
                pixel = lerpColour(0, lerpColour(spec.outlineColour, fill, cov), alpha);
                break;
            }
            }
            image.pixels[static_cast<size_t>(y + 1) * image.width + x0 + x] = pixel;
        }
    }
}

bool makeFont(FT_Library library, const FontSpec& spec, const std::string& faceFolder,
              const std::filesystem::path& outFolder) {
    FontRenderer renderer(library, spec, faceFolder);
    if (!renderer.ok()) {
        std::fprintf(stderr, "fontgen: cannot open %s/%s\n", faceFolder.c_str(), spec.face);
        return false;
    }
    std::vector<Cell> cells;
    int width = 0;
    for (int i = 0; i < GLYPH_COUNT; ++i) {
        cells.push_back(renderer.render(FIRST_CODE + i));
        // One column that is not a marker separates two cells; none follows the last.
        width += cells.back().width + (i + 1 < GLYPH_COUNT ? 1 : 0);
    }
    const int height = renderer.height();
    Bitmap image;
    if (!image.create(width, height + 1)) {
        std::fprintf(stderr, "fontgen: no memory for %s\n", spec.fileName);
        return false;
    }
    image.fill(spec.look == Look::KeyedOutlined ? KEY : 0);
    int x = 0;
    for (const Cell& cell : cells) {
        for (int c = 0; c < cell.width; ++c) {
            image.pixels[x + c] = MARKER;
        }
        paintCell(image, spec, cell, x, height);
        x += cell.width;
        if (x < width) {
            image.pixels[x] = 0; // the separator column's marker pixel
            ++x;
        }
    }
    const std::filesystem::path path = outFolder / spec.fileName;
    if (!writeBmp(path.string().c_str(), &image)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: fontgen <stage folder> [<DejaVu folder>]\n");
        return 2;
    }
    const std::string faceFolder = argc == 3 ? argv[2] : "/usr/share/fonts/truetype/dejavu";
    const std::filesystem::path outFolder = std::filesystem::path(argv[1]) / "fonts";
    std::error_code ec;
    std::filesystem::create_directories(outFolder, ec);
    if (ec) {
        std::fprintf(stderr, "fontgen: cannot make %s\n", outFolder.string().c_str());
        return 1;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "fontgen: FreeType does not start\n");
        return 1;
    }
    bool ok = true;
    for (const FontSpec& spec : FONTS) {
        ok = makeFont(library, spec, faceFolder, outFolder) && ok;
    }
    FT_Done_FreeType(library);
    return ok ? 0 : 1;
}
