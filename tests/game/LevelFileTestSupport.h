// Level files written byte by byte for the level tests (independently of the game's own
// writer), a level container installed as the world's, and recorders for message boxes and
// file dialogs.
#pragma once

#include "GameTestWorld.h"
#include "LevelTestImages.h"

#include "framework/CrtRandom.h"
#include "framework/String.h"
#include "frontend/state/LanguageTable.h"
#include "game/bricks/LevelContainer.h"
#include "game/world/WorldList.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace leveltest {

struct RawLevel {
    uint32_t magic = 0x8143;
    int32_t version = 3;
    std::vector<int8_t> counts = std::vector<int8_t>(26, 0); // as stored, any length
    std::vector<BrickPlacement> placements;
    int extraCount = 0; // added to the stored n
    size_t cut = 0;     // bytes left off the end
};

inline void putLE(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string levelBytes(const RawLevel& level) {
    std::string out;
    putLE(out, level.magic, 4);
    putLE(out, static_cast<uint32_t>(level.version), 4);
    putLE(out, 46 + level.counts.size() + 6 * level.placements.size(), 4);
    for (int i = 0; i < 32; ++i)
        out.push_back(static_cast<char>(0x10 + i));
    for (int8_t c : level.counts)
        out.push_back(static_cast<char>(c));
    putLE(out, level.placements.size() + static_cast<size_t>(level.extraCount), 2);
    for (const BrickPlacement& p : level.placements) {
        putLE(out, p.x, 2);
        putLE(out, p.y, 2);
        putLE(out, p.code, 2);
    }
    out.resize(out.size() - std::min(level.cut, out.size()));
    return out;
}

inline std::vector<uint8_t> asBytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

class LevelTestBase : public testing::Test {
protected:
    LevelTestBase() {
        cacheLevelImages(world);
        crtSrand(1);
        // Numbered texts, so that the boxes and dialogs can be told apart.
        languageTable.entries.clear();
        for (int n = 0; n < 600; ++n)
            languageTable.entries.append(String("text ") + String(static_cast<int32_t>(n)));
        container = new LevelContainer();
        levelContainer = container;
        setMessageBoxResponder([this](const MessageBoxCall& call) {
            boxes.push_back(call);
            return boxAnswer;
        });
        setFileDialogResponder([this](const FileDialogCall& call) {
            dialogs.push_back(call);
            return dialogAnswer;
        });
    }
    ~LevelTestBase() override {
        setMessageBoxResponder({});
        setFileDialogResponder({});
        GameTestWorld::clearWorld();
        levelContainer = nullptr;
        delete container;
        languageTable.entries.clear();
    }

    // Counts the bricks of the world list.
    static int brickCount() {
        int n = 0;
        for (const GameObject* o = worldHead; o != nullptr; o = o->next)
            n += o->kind == OBJ_BRICK ? 1 : 0;
        return n;
    }

    bool parse(const std::string& bytes) {
        return parseLevelData(*container, reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()));
    }

    GameTestWorld world;
    LevelContainer* container = nullptr;
    std::vector<MessageBoxCall> boxes;
    int boxAnswer = IDOK;
    std::vector<FileDialogCall> dialogs;
    std::optional<std::string> dialogAnswer;
};

} // namespace leveltest
