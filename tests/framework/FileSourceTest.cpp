// The source chain, the shared buffer and its growth, the pack source over packs written by
// the pack writer, damaged indexes, and the loose-file source on real files.
#include "framework/FileSourceTestSupport.h"
#include "framework/TextLoader.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

using filesourcetest::FileLayerTest;

// Reads through the whole source chain and copies the bytes out at once, because data points into
// the shared read buffer that the next read reuses. A failed read gives an empty string, just as
// an empty file does, so a test that must tell the two apart passes result.
std::string readAll(const char* name, HRESULT* result = nullptr) {
    const char* data = nullptr;
    uint32_t size = 0;
    HRESULT hr = readResourceFile(name, "zorp.pak", data, size);
    if (result != nullptr) {
        *result = hr;
    }
    return SUCCEEDED(hr) ? std::string(data, size) : std::string();
}

// The same name, gui\stub.bmp, exists in the pack and on disk with different text, so the text
// that comes back tells which source answered. The base set-up leaves every source off, and each
// test switches on those it needs.
class FileSourceTest : public FileLayerTest {
protected:
    void SetUp() override {
        // Must come first: it moves the current folder into the temporary one, and the relative
        // name "zorp.pak" used by the reads resolves there.
        FileLayerTest::SetUp();
        // The order of the entries matters: the damaged-index test patches the bytes of the first
        // one, and the index test expects levels\Main.package at position 1.
        writeTestPack("zorp.pak", {{"gui\\stub.bmp", "pack stub"},
                                   {"levels\\Main.package", "Levels:\r\nx.lvl\r\n"},
                                   {"big.bin", std::string(300, 'b')},
                                   {"empty.txt", ""}});
        dir.write("gui/stub.bmp", "disk stub");
        dir.write("levels/demo/x.lvl", "disk level");
    }
};

TEST_F(FileSourceTest, PackWinsOverDisk) {
    setPackSource(true);
    setLooseFileSource(true);
    EXPECT_EQ(readAll("gui\\stub.bmp"), "pack stub");
    setPackSource(false);
    EXPECT_EQ(readAll("gui\\stub.bmp"), "disk stub");
}

TEST_F(FileSourceTest, PackLookupIgnoresCaseButNotLength) {
    setPackSource(true);
    EXPECT_EQ(readAll("GUI\\Stub.BMP"), "pack stub");
    EXPECT_EQ(readAll("LEVELS\\main.PACKAGE"), "Levels:\r\nx.lvl\r\n");
    HRESULT hr = S_OK;
    // One character short of the entry's name, then one character too long: a comparison that
    // stopped at the end of the shorter text would accept both.
    readAll("gui\\stub.bm", &hr);
    EXPECT_EQ(hr, E_FAIL);
    readAll("gui\\stub.bmp ", &hr);
    EXPECT_EQ(hr, E_FAIL);
    hr = S_OK;
    // An empty entry is a success of size 0. Only the HRESULT separates it from a missing one.
    EXPECT_EQ(readAll("empty.txt", &hr), "");
    EXPECT_EQ(hr, S_OK);
}

TEST_F(FileSourceTest, BufferGrowsOnceToExactlyTheSizeNeeded) {
    // Sets the size the buffer gets when it is first made. That size is kept apart from the
    // current capacity, so after a release the capacity is 0 and the next read starts at 64 again.
    setReadBufferCapacity(64);
    setPackSource(true);
    EXPECT_EQ(readAll("gui\\stub.bmp"), "pack stub");
    EXPECT_EQ(getReadBufferCapacity(), 64);
    // 300 bytes do not fit in 64, so the buffer grows to exactly 300, with no doubling or rounding
    // up.
    EXPECT_EQ(readAll("big.bin"), std::string(300, 'b'));
    EXPECT_EQ(getReadBufferCapacity(), 300);
    EXPECT_EQ(readAll("gui\\stub.bmp"), "pack stub");
    EXPECT_EQ(getReadBufferCapacity(), 300) << "the buffer never shrinks";
    releaseReadBuffer();
    EXPECT_EQ(getReadBufferCapacity(), 0);
    EXPECT_EQ(readAll("gui\\stub.bmp"), "pack stub");
    EXPECT_EQ(getReadBufferCapacity(), 64) << "made again at the initial size";
}

TEST_F(FileSourceTest, EverySourceOffFailsAfterTheRetries) {
    auto start = std::chrono::steady_clock::now();
    HRESULT hr = S_OK;
    readAll("gui\\stub.bmp", &hr);
    EXPECT_EQ(hr, E_FAIL);
    // Ten further attempts, each after sleeping at least 1 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
    readAll(nullptr, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
}

TEST_F(FileSourceTest, TooSmallARoomEndsTheChain) {
    setPackSource(true);
    setLooseFileSource(true);
    char buffer[8];
    // "pack stub" has 9 bytes and the room is 8, so the read fails and puts the needed 9 into
    // size.
    uint32_t size = sizeof buffer;
    EXPECT_EQ(readFromPack("gui\\stub.bmp", "zorp.pak", buffer, &size), E_OUTOFMEMORY);
    EXPECT_EQ(size, 9u);
    // The disk file "gui\\small" would fit, but the pack's entry was found first.
    writeTestPack("small.pak", {{"gui\\small", "0123456789"}});
    dir.write("gui/small", "tiny");
    // The reader still holds the index of zorp.pak from the read above. Closing it makes the next
    // read load small.pak.
    packReader.close();
    // The failed read left 9 here, so the true room has to be set again before each call.
    size = sizeof buffer;
    EXPECT_EQ(readResourceFileDirect("gui\\small", "small.pak", buffer, &size), E_OUTOFMEMORY);
    EXPECT_EQ(size, 10u);
    // Room for exactly the 10 bytes is enough: the pack source asks for no spare byte for a
    // terminator.
    size = 10;
    char exact[10];
    EXPECT_EQ(readFromPack("gui\\small", "small.pak", exact, &size), S_OK);
    EXPECT_EQ(std::string(exact, size), "0123456789");
}

TEST_F(FileSourceTest, SwitchesReturnThePreviousValue) {
    // The base set-up left the switch off, so the first call reports false while turning it on.
    EXPECT_FALSE(setLooseFileSource(true));
    EXPECT_EQ(readAll("levels\\demo\\x.lvl"), "disk level");
    bool previous = setLooseFileSource(true);
    EXPECT_TRUE(previous);
    setLooseFileSource(false);
    EXPECT_FALSE(setLooseFileSource(previous)) << "restored to off, the chain is as before";
    EXPECT_TRUE(setPackSource(false) == false);
    EXPECT_FALSE(setZipSource(false));
}

TEST_F(FileSourceTest, LooseNameWithBackslashesAndOtherCaseFoundOnDisk) {
    setLooseFileSource(true);
    EXPECT_EQ(readAll("Levels\\DEMO\\X.lvl"), "disk level");
    // A folder path in the system's own form with a backslashed tail in other case behind it. The
    // file on disk is levels/demo/x.lvl, so separators and case both have to be resolved.
    std::string absolute = dir.path().string() + "\\LEVELS\\Demo\\x.LVL";
    EXPECT_EQ(readAll(absolute.c_str()), "disk level");
}

TEST_F(FileSourceTest, LooseFileSizeProtocol) {
    char buffer[16];
    // "disk level" has 10 bytes. With room for 5 the call fails and reports 10, and a second call
    // with that size succeeds.
    uint32_t size = 5;
    EXPECT_EQ(readLooseFile("levels\\demo\\x.lvl", nullptr, buffer, &size), E_OUTOFMEMORY);
    EXPECT_EQ(size, 10u);
    size = 10;
    EXPECT_EQ(readLooseFile("levels\\demo\\x.lvl", nullptr, buffer, &size), S_OK);
    EXPECT_EQ(std::string(buffer, size), "disk level");
    size = 16;
    EXPECT_EQ(readLooseFile("levels\\demo\\missing.lvl", nullptr, buffer, &size), E_FAIL);
    EXPECT_EQ(size, 16u) << "other failures leave the size alone";
    // The loose source itself answers a null name with E_FAIL, while the chain in front of it
    // answers E_INVALIDARG, as checked below.
    EXPECT_EQ(readLooseFile(nullptr, nullptr, buffer, &size), E_FAIL);
    EXPECT_EQ(readLooseFile("levels\\demo\\x.lvl", nullptr, nullptr, &size), E_INVALIDARG);
    // Every source is off in this test, so E_INVALIDARG instead of E_FAIL shows that the arguments
    // are judged apart from the lookup.
    EXPECT_EQ(readResourceFileDirect("x", "zorp.pak", nullptr, &size), E_INVALIDARG);
    EXPECT_EQ(readResourceFileDirect("x", "zorp.pak", buffer, nullptr), E_INVALIDARG);
    EXPECT_EQ(readResourceFileDirect(nullptr, "zorp.pak", buffer, &size), E_INVALIDARG);
    EXPECT_EQ(readFromPack("gui\\stub.bmp", nullptr, buffer, &size), E_INVALIDARG);
}

TEST_F(FileSourceTest, LooseFileShorterThanItsSizeGivesTheBytesRead) {
    // sysfs reports a size of one page for files that hold a few bytes: the read comes back
    // short, as for a file that shrank after its size was taken.
    const char* path = "/sys/devices/system/cpu/online";
    std::ifstream probe(path);
    std::string content((std::istreambuf_iterator<char>(probe)), std::istreambuf_iterator<char>());
    int64_t reported = platform::fileSize(path);
    // The reported size must exceed the content by at least 2 bytes, otherwise the file cannot
    // show a short read with room left for the NUL.
    if (content.empty() || reported <= int64_t(content.size()) + 1) {
        GTEST_SKIP() << "no sysfs file that reads shorter than its size";
    }
    // Filled with 'x' so that the 0 found behind the content must have been written by the read.
    std::vector<char> buffer(static_cast<size_t>(reported), 'x');
    uint32_t size = static_cast<uint32_t>(buffer.size());
    ASSERT_EQ(readLooseFile(path, nullptr, buffer.data(), &size), S_OK);
    EXPECT_EQ(size, content.size());
    EXPECT_EQ(std::string(buffer.data(), size), content);
    EXPECT_EQ(buffer[size], 0) << "a NUL behind the bytes read";
}

TEST_F(FileSourceTest, DamagedIndexFailsEveryPackReadButNotLooseFiles) {
    std::string good = dir.read("zorp.pak");
    std::string countTooLarge = good;
    // The count is stored low byte first: 0xE8, 0x03 is 0x03E8 = 1000, while the pack holds 4
    // entries. The two upper bytes are 0 already.
    countTooLarge[0] = static_cast<char>(0xE8); // 1000 entries
    countTooLarge[1] = 0x03;
    std::string hugeCount = good;
    std::memset(hugeCount.data(), 0xFF, 4);
    // Cut inside the second name: 5 header bytes, "gui\stub.bmp" + 0 + 8, then 3 bytes.
    std::string cutInName = good.substr(0, 5 + 13 + 8 + 3);
    // The first entry's size (after 5 header bytes and "gui\stub.bmp" + 0) far past the end.
    std::string sizePastEnd = good;
    // Offset 18 is the first entry's size, which becomes 0x7F7F7F7F = 2139062143.
    std::memset(sizePastEnd.data() + 5 + 13, 0x7F, 4);
    // The last two are too short to hold even the four bytes of the count.
    const std::string damaged[] = {countTooLarge, hugeCount, cutInName, sizePastEnd, good.substr(0, 3), ""};
    for (const std::string& bytes : damaged) {
        dir.write("zorp.pak", bytes);
        // An open pack goes on answering from the index it has loaded, so it must be closed for
        // the new bytes to be seen.
        packReader.close();
        setPackSource(true);
        setLooseFileSource(false);
        HRESULT hr = S_OK;
        readAll("gui\\stub.bmp", &hr);
        EXPECT_EQ(hr, E_FAIL) << bytes.size();
        char buffer[64];
        uint32_t size = sizeof buffer;
        // In sizePastEnd the entry of big.bin itself is intact, yet it is not found either: one
        // bad entry rejects the whole index, and no part of it stays in entries.
        EXPECT_EQ(readFromPack("big.bin", "zorp.pak", buffer, &size), E_FAIL);
        EXPECT_FALSE(packReader.isLoaded());
        EXPECT_EQ(packReader.entries.count, 0);
        setLooseFileSource(true);
        EXPECT_EQ(readAll("gui\\stub.bmp"), "disk stub");
    }
    // Mended, the pack is read again on the next read.
    dir.write("zorp.pak", good);
    // With loose files off only the pack can answer. No close is needed here, because the failed
    // loads left the reader unloaded.
    setLooseFileSource(false);
    EXPECT_EQ(readAll("gui\\stub.bmp"), "pack stub");
}

TEST_F(FileSourceTest, IndexIsLoadedOnceAndKeptOpen) {
    setPackSource(true);
    EXPECT_EQ(readAll("gui\\stub.bmp"), "pack stub");
    ASSERT_TRUE(packReader.isLoaded());
    EXPECT_EQ(packReader.entries.count, 4);
    EXPECT_EQ(packReader.fileName, "zorp.pak");
    // The index keeps names in the case they were written with. Case is ignored only when they are
    // compared.
    EXPECT_EQ(std::string(packReader.entries.at(1)->name.cStr()), "levels\\Main.package");
    // The open pack answers even after its name is gone from the folder.
    std::filesystem::remove(dir.path() / "zorp.pak");
    EXPECT_EQ(readAll("big.bin"), std::string(300, 'b'));
}

TEST_F(FileSourceTest, DataPackPathIsTheRelativePackName) {
    EXPECT_EQ(getDataPackPath(), "zorp.pak");
}

TEST_F(FileSourceTest, TextLoaderAddsATerminatingNul) {
    setPackSource(true);
    char* block = nullptr;
    ASSERT_EQ(textLoader.load(String("LEVELS\\MAIN.PACKAGE"), block, "zorp.pak"), S_OK);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "Levels:\r\nx.lvl\r\n");
    EXPECT_EQ(textLoader.release(String(), block), 0);
    EXPECT_EQ(textLoader.release(String(), nullptr), 0);
    // Starts as a non-null value, so the null found afterwards shows that a failed load clears the
    // pointer.
    char* missing = reinterpret_cast<char*>(1);
    EXPECT_EQ(textLoader.load(String("nothing.txt"), missing, "zorp.pak"), E_FAIL);
    EXPECT_EQ(missing, nullptr);
}

TEST_F(FileSourceTest, TextLoaderCopiesBeforeAnotherReadReusesTheBuffer) {
    // Another thread reads other files as the image loader does (under readLock); every text
    // block must still hold its own file's bytes.
    setPackSource(true);
    std::atomic<bool> done{false};
    std::thread other([&done] {
        while (!done) {
            // Held for the read and the copy inside readAll, and released at the end of each turn
            // so that the loader can get in between.
            platform::ScopedLock hold(readLock);
            readAll("big.bin");
            readAll("gui\\stub.bmp");
        }
    });
    // Mismatches are counted and not asserted inside the loop: an ASSERT would return before the
    // join, and destroying a joinable std::thread ends the program.
    int wrong = 0;
    for (int i = 0; i < 2000; ++i) {
        char* block = nullptr;
        // A failed load leaves block null, so the result is tested first and strcmp is reached
        // only with a real block.
        if (textLoader.load(String("levels\\Main.package"), block, "zorp.pak") != S_OK ||
            std::strcmp(block, "Levels:\r\nx.lvl\r\n") != 0) {
            ++wrong;
        }
        textLoader.release(String(), block);
    }
    // Must be set before the join, which would otherwise wait forever for the loop to end.
    done = true;
    other.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
