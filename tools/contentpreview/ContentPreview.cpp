// contentpreview: one contact sheet of every image in the data pack, each at 1:1 on a grey
// checkerboard and labelled with its entry name, folder by folder, for review at a glance.
//   contentpreview PACK OUTPUT.jpg [PREFIX]
// With PREFIX only the entries whose names start with it are shown; an output ending in
// ".bmp" is written as a BMP.
#include "framework/PackReader.h"
#include "graphics/Bitmap.h"
#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"
#include "tools/contentpreview/PixelFont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int SHEET_WIDTH = 1800;
constexpr int GAP = 6;
constexpr int LABEL_HEIGHT = preview::GLYPH_HEIGHT + 3;

// An image waiting for its place: x and y stay 0 until the layout pass in main sets its top left
// corner on the sheet.
struct Tile {
    std::string folder, label;
    std::unique_ptr<Bitmap> image;
    int x = 0, y = 0;
};

bool endsWith(const std::string& s, const char* tail) {
    const std::string t = tail;
    // The length is compared first, because the subtraction would wrap round for a name shorter
    // than the tail.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::unique_ptr<Bitmap> decodeEntry(PackReader& pack, const PackEntry& entry) {
    std::vector<uint8_t> bytes(entry.size);
    size_t got = 0;
    // A short read counts as a failure, so a decoder is never given a partly filled buffer.
    if (!pack.file.seek(entry.offset) || !pack.file.read(bytes.data(), bytes.size(), got) || got != bytes.size())
        return nullptr;
    uint32_t* pixels = nullptr;
    int w = 0, h = 0;
    const std::string name = std::string(entry.name.view());
    const HRESULT hr = name.find(".jpg") != std::string::npos ? decodeJpeg(bytes.data(), bytes.size(), &pixels, &w, &h)
                                                              : decodeBmp(bytes.data(), bytes.size(), &pixels, &w, &h);
    if (hr != 0 || pixels == nullptr) {
        // No bitmap has taken the pixels yet, so whatever a failed decode left is released here.
        Bitmap::freePixels(pixels);
        return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->attach(pixels, w, h);
    return bitmap;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s PACK OUTPUT.jpg [PREFIX]\n", argv[0]);
        return 2;
    }
    PackReader pack;
    if (!pack.open(argv[1])) {
        std::fprintf(stderr, "contentpreview: cannot read the pack %s\n", argv[1]);
        return 1;
    }
    std::vector<Tile> tiles;
    int failures = 0;
    for (int i = 0; i < pack.entries.count; ++i) {
        const PackEntry& entry = *pack.entries.at(i);
        const std::string name = std::string(entry.name.view());
        if (!endsWith(name, ".bmp") && !endsWith(name, ".jpg"))
            continue;
        if (argc == 4 && name.compare(0, std::strlen(argv[3]), argv[3]) != 0)
            continue;
        Tile tile;
        // The entry "gui\border.jpg" gives the folder "gui" and the label "border"; an entry
        // without a backslash gets an empty folder name.
        const size_t slash = name.rfind('\\');
        tile.folder = slash == std::string::npos ? "" : name.substr(0, slash);
        tile.label = name.substr(slash == std::string::npos ? 0 : slash + 1);
        // Both accepted extensions are four characters long, so the cut needs no search for the
        // dot.
        tile.label = tile.label.substr(0, tile.label.size() - 4);
        tile.image = decodeEntry(pack, entry);
        // An image that fails is reported and left out, but the sheet is still made; the count
        // only turns the exit status into 1.
        if (!tile.image) {
            std::fprintf(stderr, "contentpreview: %s does not decode\n", name.c_str());
            ++failures;
            continue;
        }
        tiles.push_back(std::move(tile));
    }
    // Pack order interleaves a folder's files with its subfolders; group them by folder.
    std::stable_sort(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) { return a.folder < b.folder; });
    // Flow the tiles into rows; each folder starts a new row under its own heading.
    int x = GAP, y = GAP, rowHeight = 0;
    // This stands for no folder yet. It has to differ from the empty name of the top folder, or
    // that folder's tiles would get no heading.
    std::string folder = "\x01";
    std::vector<std::pair<std::string, int>> headings;
    for (Tile& t : tiles) {
        // A tile is as wide as the wider of its image and its label, so long names do not run into
        // the next tile.
        const int w = std::max<int>(t.image->width, preview::pixelTextWidth(t.label));
        const int h = t.image->height + LABEL_HEIGHT;
        if (t.folder != folder) {
            // y is still the top of the last row, so its height is added before the heading is
            // placed. The first heading follows no row and needs no extra gap.
            y += rowHeight + (folder == "\x01" ? 0 : GAP * 2);
            headings.emplace_back(t.folder, y);
            y += LABEL_HEIGHT + GAP;
            x = GAP;
            rowHeight = 0;
            folder = t.folder;
        } else if (x + w > SHEET_WIDTH - GAP) {
            x = GAP;
            y += rowHeight + GAP;
            rowHeight = 0;
        }
        t.x = x;
        t.y = y;
        x += w + GAP;
        rowHeight = std::max(rowHeight, h);
    }
    // The last row has not been added to y yet, so its height comes in here.
    const int height = y + rowHeight + GAP;

    Bitmap sheet;
    if (!sheet.create(SHEET_WIDTH, height)) {
        std::fprintf(stderr, "contentpreview: out of memory\n");
        return 1;
    }
    // The background goes down first, in squares of 8 pixels, since the headings and tiles are
    // drawn over it.
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < SHEET_WIDTH; ++px)
            sheet.pixels[py * SHEET_WIDTH + px] = ((px / 8 + py / 8) % 2) ? 0x6A6A6A : 0x7A7A7A;
    for (const auto& [name, hy] : headings) {
        sheet.fillRect(0, hy - 2, SHEET_WIDTH, hy + LABEL_HEIGHT, 0x202020, 255);
        preview::drawPixelText(sheet, GAP, hy, name.empty() ? "(TOP)" : name, 0xFFE060);
    }
    for (const Tile& t : tiles) {
        sheet.blit(*t.image, t.x, t.y);
        // The black copy, one pixel right and down, is a shadow that keeps the white label
        // readable on the grey; it must be drawn before the white one.
        preview::drawPixelText(sheet, t.x + 1, t.y + t.image->height + 3, t.label, 0x000000);
        preview::drawPixelText(sheet, t.x, t.y + t.image->height + 2, t.label, 0xFFFFFF);
    }
    const std::string output = argv[2];
    // The two writers report success differently: writeBmp by a true result, writeJpeg by 0. Any
    // name not ending in ".bmp" is written as a JPEG.
    const bool written = endsWith(output, ".bmp") ? writeBmp(argv[2], &sheet)
                                                  : writeJpeg(argv[2], sheet.pixels, sheet.width, sheet.height, 90) == 0;
    if (!written) {
        std::fprintf(stderr, "contentpreview: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("contentpreview: %zu images on a %d x %d sheet: %s\n", tiles.size(), SHEET_WIDTH, height, argv[2]);
    return failures == 0 ? 0 : 1;
}
