// The built data pack: every image entry is there and decodes with the game's own decoders,
// sizes and transparency keys are what the layout and the drawing code rely on, the title
// masks lie over the logo, and the generated header matches the pack.
#include "PackInfo.h"
#include "framework/PackReader.h"
#include "graphics/Bitmap.h"
#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string PACK_PATH = std::string(QUIB_BIN_DIR) + "/../content/zorp.pak";

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool hasSuffix(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool hasPrefix(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

std::vector<std::string> imageEntries() {
    std::ifstream in(std::string(QUIB_FIXTURES_DIR) + "/image-entries.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// The pack is opened and every image decoded once for the whole suite.
class ContentPackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pack = std::make_unique<PackReader>();
        if (!pack->open(PACK_PATH.c_str()))
            return;
        for (const std::string& name : imageEntries()) {
            std::string bytes;
            if (!readEntry(name, bytes))
                continue;
            rawBytes[name] = bytes;
            uint32_t* pixels = nullptr;
            int w = 0, h = 0;
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            const HRESULT hr = name.find(".jpg") != std::string::npos ? decodeJpeg(data, bytes.size(), &pixels, &w, &h)
                                                                      : decodeBmp(data, bytes.size(), &pixels, &w, &h);
            if (hr == 0 && pixels != nullptr) {
                Image image;
                image.width = w;
                image.height = h;
                image.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h);
                images[name] = std::move(image);
            }
            Bitmap::freePixels(pixels);
        }
    }
    static void TearDownTestSuite() {
        pack.reset();
        images.clear();
        rawBytes.clear();
    }

    static bool readEntry(const std::string& name, std::string& bytes) {
        uint32_t offset = 0, size = 0;
        int index = 0;
        if (!pack->find(name.c_str(), offset, size, index))
            return false;
        bytes.resize(size);
        size_t got = 0;
        return pack->file.seek(offset) && pack->file.read(bytes.data(), size, got) && got == size;
    }

    static const Image& image(const std::string& name) {
        static const Image empty;
        const auto it = images.find(name);
        return it == images.end() ? empty : it->second;
    }

    static std::unique_ptr<PackReader> pack;
    static std::map<std::string, Image> images;
    static std::map<std::string, std::string> rawBytes;
};
std::unique_ptr<PackReader> ContentPackTest::pack;
std::map<std::string, Image> ContentPackTest::images;
std::map<std::string, std::string> ContentPackTest::rawBytes;

TEST_F(ContentPackTest, EveryImageEntryIsPackedAndDecodes) {
    ASSERT_TRUE(pack->isLoaded()) << PACK_PATH;
    const std::vector<std::string> names = imageEntries();
    ASSERT_EQ(names.size(), 1141u);
    for (const std::string& name : names) {
        EXPECT_TRUE(rawBytes.count(name)) << "not in the pack: " << name;
        const Image& img = image(name);
        EXPECT_GT(img.width, 0) << "does not decode: " << name;
        EXPECT_GT(img.height, 0) << name;
    }
}

TEST_F(ContentPackTest, SizesFitTheLayout) {
    struct Exact {
        const char* name;
        int w, h;
    };
    for (const Exact& e : {Exact{"gui\\border.jpg", 640, 480}, Exact{"panels\\c512.jpg", 640, 480},
                           Exact{"panels\\title.jpg", 640, 480}, Exact{"panels\\player.jpg", 640, 480},
                           Exact{"panels\\end_back.jpg", 640, 480}, Exact{"gui\\gem tank.bmp", 8, 80}}) {
        EXPECT_EQ(image(e.name).width, e.w) << e.name;
        EXPECT_EQ(image(e.name).height, e.h) << e.name;
    }
    // Upper bounds: (name prefix, largest width, largest height).
    struct Bound {
        const char* prefix;
        int w, h;
    };
    for (const Bound& b : {Bound{"bricks\\", 25, 14}, Bound{"powerups\\", 32, 32}, Bound{"gui\\button small", 29, 17},
                           Bound{"gui\\button med", 50, 40}, Bound{"gui\\button large", 186, 50},
                           Bound{"gui\\trophy small", 20, 30}, Bound{"gui\\trophy ", 56, 120},
                           Bound{"gui\\brick star", 25, 14}, Bound{"gui\\led", 22, 22}, Bound{"gui\\eye", 23, 23},
                           Bound{"gui\\zorp indicator", 62, 40}, Bound{"gui\\you_win", 260, 480}})
        for (const auto& [name, img] : images)
            if (hasPrefix(name, b.prefix)) {
                EXPECT_LE(img.width, b.w) << name;
                EXPECT_LE(img.height, b.h) << name;
            }
    // The editor's toolbar holds six 20-pixel buttons in its hit rows 430-448.
    EXPECT_EQ(image("gui\\build buttons.bmp").width, 120);
    EXPECT_LE(image("gui\\build buttons.bmp").height, 18);
    // The divider is drawn in two pieces across the screen.
    EXPECT_GE(image("gui\\div_metal_short.bmp").width, 640);
    // The floor-shield strip starts at x 35 and must stay on the screen.
    EXPECT_LE(35 + image("gui\\border bottom.jpg").width, 640);
    // The tanks stand on row 251 and must stay below the top of the frame.
    for (const char* tank : {"gui\\tankRed.bmp", "gui\\tankBlue.bmp"})
        EXPECT_LE(image(tank).height, 251 - 57) << tank;
    // Every frame of an animation has the size of its first frame.
    for (const char* family : {"balls\\ball00", "objects\\saucer00", "effects\\liqr00", "effects\\liqy00"})
        for (const auto& [name, img] : images)
            if (hasPrefix(name, family)) {
                EXPECT_EQ(img.width, image(std::string(family) + "00.bmp").width) << name;
                EXPECT_EQ(img.height, image(std::string(family) + "00.bmp").height) << name;
            }
}

TEST_F(ContentPackTest, NineSliceSkinsAndTabsMatch) {
    const Image& dialog = image("gui\\blue\\dialog.bmp");
    ASSERT_GT(dialog.width, 0);
    for (const char* skin : {"gui\\blue\\dialog.bmp", "gui\\blue\\button.bmp"}) {
        EXPECT_EQ(image(skin).width % 3, 0) << skin;
        EXPECT_EQ(image(skin).height % 3, 0) << skin;
        // Black corners are cut away; the middle carries the text and must not vanish.
        EXPECT_EQ(image(skin).at(0, 0), 0u) << skin;
        EXPECT_NE(image(skin).at(image(skin).width / 2, image(skin).height / 2), 0u) << skin;
    }
    // A tab takes one middle tile's place and reaches one middle height beyond the band.
    const int mw = dialog.width / 3, mh = dialog.height / 3, ch = (dialog.height - mh) / 2;
    for (const char* tab : {"gui\\blue\\tt arrow up.bmp", "gui\\blue\\tt arrow down.bmp"}) {
        EXPECT_EQ(image(tab).width, mw) << tab;
        EXPECT_EQ(image(tab).height, mh + ch) << tab;
    }
    // The band part of each tab joins the middle tiles beside it: its outer columns are the
    // skin's middle column's.
    const Image& up = image("gui\\blue\\tt arrow up.bmp");
    const Image& down = image("gui\\blue\\tt arrow down.bmp");
    for (int y = 0; y < ch; ++y)
        for (int x : {0, mw - 1}) {
            EXPECT_EQ(up.at(x, mh + y), dialog.at(mw + x, y)) << x << "," << y;
            EXPECT_EQ(down.at(x, y), dialog.at(mw + x, ch + mh + y)) << x << "," << y;
        }
}

// What pixel (0,0) holds decides how an image is drawn.
TEST_F(ContentPackTest, TransparencyKeys) {
    const std::vector<std::string> opaque = {"gui\\gem tank.bmp", "gui\\build buttons.bmp", "gui\\div_metal_short.bmp",
                                             "gui\\zorpoff.bmp"};
    const std::vector<std::string> metal = {"b_mgold", "b_mbarrelblue", "b_mchrome", "b_mchrome2", "b_mcopper",
                                            "b_mlightgold", "b_mred", "b_msilver", "b_mskyblue"};
    for (const auto& [name, img] : images) {
        if (!hasSuffix(name, ".bmp"))
            continue;
        const bool isMetal = std::any_of(metal.begin(), metal.end(),
                                         [&](const std::string& m) { return name == "bricks\\" + m + ".bmp"; });
        if (hasPrefix(name, "gui\\button ")) {
            EXPECT_EQ(img.at(0, 0), 0xFF00FFu) << name;
            EXPECT_NE(img.at(img.width / 2, img.height / 2), 0xFF00FFu) << name;
        } else if (isMetal || std::find(opaque.begin(), opaque.end(), name) != opaque.end()) {
            // Drawn as plain rectangles: filled edge to edge.
            for (auto [x, y] : {std::pair{0, 0}, std::pair{img.width - 1, 0}, std::pair{0, img.height - 1},
                                std::pair{img.width - 1, img.height - 1}})
                EXPECT_NE(img.at(x, y), 0u) << name << " corner " << x << "," << y;
        } else if (name != "gui\\blue\\tt arrow down.bmp") {
            // (The down tab is drawn with key 0 and begins with the frame's bottom band.)
            EXPECT_EQ(img.at(0, 0), 0u) << name;
        }
    }
}

// Bricks, items and balls burst into their non-zero pixels and are keyed by black: a black
// pixel inside the shape would be a hole. Every black pixel must reach the border.
TEST_F(ContentPackTest, SpritesHaveNoBlackHoles) {
    for (const auto& [name, img] : images) {
        const bool checked = (hasPrefix(name, "bricks\\b_m") == false && hasPrefix(name, "bricks\\")) ||
                             hasPrefix(name, "powerups\\") || hasPrefix(name, "balls\\ball0") ||
                             hasPrefix(name, "gui\\pad") || hasPrefix(name, "objects\\");
        if (!checked || name == "gui\\pad glow.bmp")
            continue;
        std::vector<uint8_t> seen(img.pixels.size(), 0);
        std::vector<std::pair<int, int>> todo;
        for (int x = 0; x < img.width; ++x)
            todo.insert(todo.end(), {{x, 0}, {x, img.height - 1}});
        for (int y = 0; y < img.height; ++y)
            todo.insert(todo.end(), {{0, y}, {img.width - 1, y}});
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            if (x < 0 || y < 0 || x >= img.width || y >= img.height)
                continue;
            const size_t i = static_cast<size_t>(y) * img.width + x;
            if (seen[i] || img.pixels[i] != 0)
                continue;
            seen[i] = 1;
            todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
        int holes = 0;
        for (size_t i = 0; i < img.pixels.size(); ++i)
            holes += img.pixels[i] == 0 && !seen[i];
        EXPECT_EQ(holes, 0) << name;
    }
}

// The title screen draws bolts over the non-zero pixels of the two masks at (174, 60) and
// (23, 117), and the imposter at (22, 116) over the green ones: all three must lie over the
// logo painted in the title picture.
TEST_F(ContentPackTest, TitleMasksLieOverTheLogo) {
    const Image& title = image("panels\\title.jpg");
    const Image& zorp = image("gui\\zorp title mask.bmp");
    const Image& quib = image("gui\\qv title mask.bmp");
    const Image& imposter = image("gui\\qv imposter.bmp");
    ASSERT_EQ(title.width, 640);
    ASSERT_GT(zorp.width, 0);
    ASSERT_GT(quib.width, 0);
    ASSERT_GT(imposter.width, 0);
    auto lum = [](uint32_t p) { return ((p >> 16) & 255) * 0.3 + ((p >> 8) & 255) * 0.59 + (p & 255) * 0.11; };

    // Inside the green mask the title is the bright logo, outside it the dark sky.
    double inSum = 0, outSum = 0;
    int inCount = 0, outCount = 0;
    for (int y = 0; y < zorp.height; ++y)
        for (int x = 0; x < zorp.width; ++x) {
            const double l = lum(title.at(174 + x, 60 + y));
            if (zorp.at(x, y) != 0) {
                inSum += l;
                ++inCount;
            } else {
                outSum += l;
                ++outCount;
            }
        }
    ASSERT_GT(inCount, 500);
    EXPECT_GT(inSum / inCount, outSum / outCount + 40);

    // The imposter is the title's own picture where it is not black.
    double diff = 0;
    int drawn = 0;
    for (int y = 0; y < imposter.height; ++y)
        for (int x = 0; x < imposter.width; ++x) {
            const uint32_t p = imposter.at(x, y);
            if (p == 0)
                continue;
            ++drawn;
            diff += std::abs(lum(p) - lum(title.at(22 + x, 116 + y)));
        }
    ASSERT_GT(drawn, 300);
    EXPECT_LT(diff / drawn, 8.0);
    // Every pixel of the cyan mask lies on the imposter (mask (x, y) is imposter (x+1, y+1)).
    int outside = 0, covered = 0;
    for (int y = 0; y < quib.height; ++y)
        for (int x = 0; x < quib.width; ++x)
            if (quib.at(x, y) != 0) {
                ++covered;
                outside += (x + 1 >= imposter.width || y + 1 >= imposter.height || imposter.at(x + 1, y + 1) == 0);
            }
    EXPECT_GT(covered, 300);
    EXPECT_EQ(outside, 0);
}

// The gas clouds are tinted by their green channel: grey pictures, stored with three
// components because the decoder takes no one-component JPEG.
TEST_F(ContentPackTest, SpaceGasIsGreyInColourJpegs) {
    for (int i = 0; i < 13; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "spacegas\\%02d.jpg", i);
        const std::string& bytes = rawBytes[name];
        // The frame header (SOF0..SOF2) names the component count.
        int components = -1;
        for (size_t p = 2; p + 9 < bytes.size(); ++p)
            if (static_cast<uint8_t>(bytes[p]) == 0xFF && (static_cast<uint8_t>(bytes[p + 1]) & 0xFC) == 0xC0) {
                components = static_cast<uint8_t>(bytes[p + 9]);
                break;
            }
        EXPECT_EQ(components, 3) << name;
        const Image& img = image(name);
        int coloured = 0;
        for (uint32_t p : img.pixels) {
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            coloured += std::abs(r - g) > 12 || std::abs(g - b) > 12;
        }
        EXPECT_LT(coloured, static_cast<int>(img.pixels.size() / 100)) << name;
    }
}

// The header the game is built with holds the size and the sampled checksum of this pack:
// a CRC-32/MPEG-2 register run over the first 1024 bytes of every 11264.
TEST(PackInfoHeader, MatchesThePack) {
    std::ifstream in(PACK_PATH, std::ios::binary);
    ASSERT_TRUE(in) << PACK_PATH;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(DATA_PACK_SIZE, bytes.size());
    uint32_t c = 0xFFFFFFFFu;
    for (size_t block = 0; block < bytes.size(); block += 11264)
        for (size_t i = block; i < std::min(block + 1024, bytes.size()); ++i) {
            c ^= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 24;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
        }
    EXPECT_EQ(DATA_PACK_CHECKSUM, c);
}

} // namespace
