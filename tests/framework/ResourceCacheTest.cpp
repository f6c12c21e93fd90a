// The named resource cache over the text loader and real files, and over a small loader of
// its own that records what it is asked and whether the cache lock is held while it runs.
#include "framework/FileSourceTestSupport.h"
#include "framework/NamedResourceCache.h"
#include "framework/TextLoader.h"

#include <future>
#include <map>
#include <string>

namespace {

using filesourcetest::FileLayerTest;

// Makes a heap int per name (its load number); names starting with "bad" fail with the
// code 0x80070005, names starting with "none" succeed without an object.
class CountingLoader : public ResourceLoader<int*> {
public:
    // Records the call, then picks one of three outcomes from the name. Neither the failing nor
    // the empty outcome writes to object, so the cache has only the returned code and an untouched
    // object to go by.
    HRESULT load(const String& name, int*& object, const char*) override {
        ++loads;
        // Tests that leave cache null skip the probe and only use the counters.
        if (cache != nullptr) {
            // Another thread cannot take the cache's lock while the loader runs.
            lockHeldDuringLoad = !std::async(std::launch::async, [this] {
                                      bool got = cache->lock.try_lock();
                                      if (got) {
                                          // A probe that did get the lock gives it back at once,
                                          // on the thread that took it.
                                          cache->lock.unlock();
                                      }
                                      return got;
                                  }).get();
        }
        std::string_view n = name.view();
        if (n.starts_with("bad")) {
            return static_cast<HRESULT>(0x80070005u);
        }
        // S_FALSE counts as success for SUCCEEDED, so this is a load that reports no error and
        // still delivers nothing.
        if (n.starts_with("none")) {
            return S_FALSE;
        }
        // The value is the running load number, so two loads of the same name give different
        // contents.
        object = new int(loads);
        ++live;
        return S_OK;
    }
    // Undoes one successful load. live returns to zero only when each object made has been handed
    // back, while releases keeps the total.
    HRESULT release(const String&, int* object) override {
        ++releases;
        --live;
        delete object;
        return 0;
    }

    // Not owned. A test sets it once the cache exists, because the cache itself is constructed
    // with the loader's address.
    NamedResourceCache<int*>* cache = nullptr;
    int loads = 0;
    int releases = 0;
    int live = 0;
    bool lockHeldDuringLoad = false;
};

TEST(NamedResourceCacheTest, LoadsOnceAndNamesMatchExactly) {
    // The loader is declared outside the inner block so that it outlives the cache, whose
    // destructor calls release on it.
    CountingLoader loader;
    {
        NamedResourceCache<int*> cache(&loader, 4);
        loader.cache = &cache;
        int* first = nullptr;
        EXPECT_EQ(cache.getOrLoad(String("gui\\a.bmp"), &first, "p"), 0);
        EXPECT_TRUE(loader.lockHeldDuringLoad);
        int* again = nullptr;
        // Result 1 means the name was already cached and the loader was not asked; 0 means a fresh
        // load.
        EXPECT_EQ(cache.getOrLoad(String("gui\\a.bmp"), &again, "p"), 1);
        EXPECT_EQ(again, first);
        // The out pointer may be null: the object is loaded and cached all the same, which the two
        // loads and two entries below confirm.
        EXPECT_EQ(cache.getOrLoad(String("gui\\A.bmp"), nullptr, "p"), 0) << "case matters";
        EXPECT_EQ(loader.loads, 2);
        EXPECT_EQ(cache.count(), 2);
    }
    EXPECT_EQ(loader.live, 0) << "the destructor releases every entry";
}

TEST(NamedResourceCacheTest, FailedNameIsRefusedForGood) {
    CountingLoader loader;
    NamedResourceCache<int*> cache(&loader, 32);
    int* out = nullptr;
    EXPECT_EQ(cache.getOrLoad(String("bad.bmp"), &out, "p"), static_cast<HRESULT>(0x80070005u));
    // The loader's own code is returned only the first time. Later requests get E_FAIL from the
    // remembered name, and loads stays at 1.
    EXPECT_EQ(cache.getOrLoad(String("bad.bmp"), &out, "p"), E_FAIL);
    EXPECT_EQ(loader.loads, 1);
    EXPECT_EQ(cache.clear(), 0);
    EXPECT_EQ(cache.getOrLoad(String("bad.bmp"), &out, "p"), E_FAIL) << "clear keeps the failures";
    EXPECT_EQ(loader.loads, 1);
    EXPECT_EQ(out, nullptr);
    // A load without an object is not remembered as failed.
    EXPECT_EQ(cache.getOrLoad(String("none.bmp"), &out, "p"), E_FAIL);
    EXPECT_EQ(cache.getOrLoad(String("none.bmp"), &out, "p"), E_FAIL);
    // One load for the bad name plus two for the name without an object, which went to the loader
    // both times.
    EXPECT_EQ(loader.loads, 3);
    EXPECT_EQ(cache.count(), 0);
}

TEST(NamedResourceCacheTest, UnloadAndClear) {
    CountingLoader loader;
    // The second argument is 1, yet three entries are held below, so it does not limit how many
    // fit.
    NamedResourceCache<int*> cache(&loader, 1);
    int* a = nullptr;
    int* b = nullptr;
    int* c = nullptr;
    cache.getOrLoad(String("a"), &a, "p");
    cache.getOrLoad(String("b"), &b, "p");
    cache.getOrLoad(String("c"), &c, "p");
    int notCached = 0;
    // The name "a" is cached, but the given pointer matches no entry, so nothing is unloaded. The
    // unload of "a" by name further down still succeeds.
    EXPECT_EQ(cache.unload(String("a"), &notCached), 1) << "an object pointer decides when given";
    EXPECT_EQ(cache.unload(String("x"), nullptr), 1);
    // An empty name is enough here, because the entry is found by its object pointer.
    EXPECT_EQ(cache.unload(String(), b), 0);
    EXPECT_EQ(cache.count(), 2);
    // names and objects run in parallel. With b gone from index 1, c moves from index 2 to 1 in
    // both, and a shift in only one of them would pair names with the wrong objects.
    EXPECT_EQ(std::string(cache.names.at(1)->cStr()), "c") << "later entries move down";
    EXPECT_EQ(*cache.objects.at(1), c);
    EXPECT_EQ(cache.unload(String("a"), nullptr), 0);
    EXPECT_EQ(cache.getOrLoad(String("a"), nullptr, "p"), 0) << "loaded again after unloading";
    EXPECT_EQ(cache.clear(), 0);
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(loader.live, 0);
    // b and the first a were released by unload, c and the second a by clear.
    EXPECT_EQ(loader.releases, 4);
}

// Many names of one length and prefix: each finds its own object, also once entries before it
// have been unloaded (the later ones move down) and after the cache was cleared and refilled.
TEST(NamedResourceCacheTest, ManyNamesEachFindTheirOwnObjectAfterUnloadsAndClear) {
    CountingLoader loader;
    NamedResourceCache<int*> cache(&loader, 16);
    // Adding 1000 keeps the number at four digits for 0 to 299, so the names differ only in those
    // digits.
    const auto name = [](int i) {
        return String(("sprites\\brick" + std::to_string(1000 + i) + ".bmp").c_str());
    };
    std::map<int, int*> objects;
    // Each name must be new, hence the expected 0. A failed ASSERT inside the lambda leaves only
    // the lambda, not the test.
    const auto fill = [&] {
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(cache.getOrLoad(name(i), &objects[i], "p"), 0);
    };
    // Expects a cached entry, so these lookups add nothing to the load count checked at the end.
    const auto expectFound = [&](int i) {
        int* found = nullptr;
        EXPECT_EQ(cache.getOrLoad(name(i), &found, "p"), 1) << i;
        EXPECT_EQ(found, objects[i]) << i;
    };
    fill();
    for (int i = 0; i < 300; i += 7)
        expectFound(i);
    // Removes 0, 3, ... 297, which is 100 of the 300 names. Erasing them from the map too keeps it
    // equal to what the cache should still hold.
    for (int i = 0; i < 300; i += 3) {
        ASSERT_EQ(cache.unload(name(i), nullptr), 0);
        objects.erase(i);
    }
    EXPECT_EQ(cache.count(), 200);
    for (const auto& [i, object] : objects)
        expectFound(i);
    EXPECT_EQ(cache.getOrLoad(name(3), nullptr, "p"), 0) << "an unloaded name loads again";
    ASSERT_EQ(cache.clear(), 0);
    // The pointers went stale when the cache released its objects, so they are dropped before the
    // refill stores new ones.
    objects.clear();
    fill();
    for (int i = 299; i >= 0; i -= 11)
        expectFound(i);
    // 300 for the first fill, 1 for the reloaded name and 300 for the refill.
    EXPECT_EQ(loader.loads, 601);
}

TEST(NamedResourceCacheTest, WithoutLoaderEverythingIsEPointer) {
    NamedResourceCache<int*> cache(nullptr, 32);
    EXPECT_EQ(cache.getOrLoad(String("a"), nullptr, "p"), E_POINTER);
    EXPECT_EQ(cache.unload(String("a"), nullptr), E_POINTER);
    EXPECT_EQ(cache.clear(), E_POINTER);
    EXPECT_EQ(cache.count(), 0);
}

class TextCacheTest : public FileLayerTest {};

TEST_F(TextCacheTest, TextLoaderUnderTheCache) {
    // The packed name has a capital D and the request below a small one. The pack lookup ignores
    // case, unlike the cache's own comparison of names.
    writeTestPack("zorp.pak", {{"levels\\Demo.package", "Levels:\nx.lvl\n"}});
    setPackSource(true);
    NamedResourceCache<char*> cache(&textLoader, 8);
    char* text = nullptr;
    EXPECT_EQ(cache.getOrLoad(String("levels\\demo.package"), &text, "zorp.pak"), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Levels:\nx.lvl\n");
    // A missing entry fails in the loader, so the name joins failedNames; the successful load
    // before it left that list empty.
    EXPECT_EQ(cache.getOrLoad(String("missing.package"), &text, "zorp.pak"), E_FAIL);
    EXPECT_EQ(cache.failedNames.count, 1);
}

} // namespace
