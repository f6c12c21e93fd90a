// LanguageTable: language files read from "languages\" in the current folder, the table's
// end at the first missing number, the growth step, the format check that keeps translated
// printf formats safe, the choice of the file, and the locale's language name.
#include "frontend/state/LanguageTable.h"

#include "framework/Allocation.h"
#include "framework/LogFile.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTableFormats.h"
#include "platform/MessageBox.h"
#include "platform/SystemLocale.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A language file with the name and the entries 0..n-1 given.
std::string languageFile(const std::string& name, const std::vector<std::string>& texts) {
    std::string file = "<LANGUAGE>" + name + "</LANGUAGE>\r\n";
    for (size_t n = 0; n < texts.size(); ++n) {
        // Each entry is a line such as <0>Text 0</0>, numbered without gaps, since a gap would end
        // the table when it is loaded.
        file += "<" + std::to_string(n) + ">" + texts[n] + "</" + std::to_string(n) + ">\r\n";
    }
    return file;
}

// Entries 0..count-1 reading "Text n", with the given entries put in.
std::vector<std::string> texts(int count, const std::vector<std::pair<int, std::string>>& put = {}) {
    std::vector<std::string> out;
    for (int n = 0; n < count; ++n) {
        out.push_back("Text " + std::to_string(n));
    }
    for (const auto& [n, text] : put) {
        // Replaces an existing entry, so n must be below count.
        out[n] = text;
    }
    return out;
}

// Runs each test in a temporary current folder, because language files are looked up by relative
// path. Message boxes are collected instead of shown, and the log goes to a file the tests can
// read back.
class LanguageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        mainLog.setPath((dir.path() / "log.txt").string().c_str());
        languageTable.entries.clear();
        languageTable.languageName.clear();
        gameSession.languageIndex = 0;
        setMessageBoxResponder([this](const MessageBoxCall& call) {
            boxes.push_back(call);
            return IDOK;
        });
    }
    void TearDown() override {
        // The responder captures this fixture, so it must be gone before the fixture is destroyed.
        setMessageBoxResponder({});
        mainLog.setPath("");
        gameSession.languageIndex = 0;
        // TearDown runs before the members are destroyed, so the process has left the temporary
        // folder by the time dir goes away.
        std::filesystem::current_path(oldFolder);
    }
    // Files are written with a forward slash but loaded as "languages\\...", so the loads also
    // depend on the path being translated for the platform.
    void writeLanguage(const std::string& name, const std::string& bytes) {
        dir.write("languages/" + name + ".txt", bytes);
    }
    std::string log() const { return dir.read("log.txt"); }

    testsupport::TempDir dir;
    std::filesystem::path oldFolder;
    std::vector<MessageBoxCall> boxes;
    // The locale says nothing unless a test sets it.
    testsupport::ScopedEnv lcAll{"LC_ALL", ""};
    // An empty variable counts as not set, which lets LANG decide.
    testsupport::ScopedEnv lcMessages{"LC_MESSAGES", ""};
    testsupport::ScopedEnv lang{"LANG", "C"};
};

} // namespace

TEST_F(LanguageTableTest, EverythingReadsTodoBeforeALoad) {
    LanguageTable table;
    EXPECT_STREQ(table.text(0).cStr(), "Todo");
    EXPECT_STREQ(table.text(-1).cStr(), "Todo");
    // Far beyond the empty table: a number without an entry gives the placeholder, not an error.
    EXPECT_STREQ(languageTable.text(576).cStr(), "Todo");
}

// Number 3 is missing, so loading stops after three entries and the text of number 4 is never
// stored. Line breaks and blanks inside the tags are kept as they are.
TEST_F(LanguageTableTest, TableEndsAtTheFirstMissingNumber) {
    writeLanguage("Gap", "<LANGUAGE>Gappy</LANGUAGE>\r\n<0>zero</0>\r\n<1>one\r\nline two</1>\r\n<2> two </2>"
                         "\r\n<4>four</4>\r\n");
    LanguageTable table;
    ASSERT_EQ(table.load("languages\\Gap.txt"), S_OK);
    EXPECT_STREQ(table.languageName.cStr(), "Gappy");
    ASSERT_EQ(table.entries.count, 3);
    EXPECT_STREQ(table.text(0).cStr(), "zero");
    EXPECT_STREQ(table.text(1).cStr(), "one\r\nline two");
    EXPECT_STREQ(table.text(2).cStr(), " two ");
    EXPECT_STREQ(table.text(3).cStr(), "Todo");
    EXPECT_STREQ(table.text(4).cStr(), "Todo");
    EXPECT_STREQ(table.text(-5).cStr(), "Todo");
}

// A file is refused when its name tag is absent or not closed, when it is empty, or when it cannot
// be opened.
TEST_F(LanguageTableTest, FilesThatCannotBeUsedLeaveTheTableAsItWas) {
    writeLanguage("Good", languageFile("Good", texts(3)));
    writeLanguage("NoName", "<0>zero</0><1>one</1>");
    writeLanguage("Unclosed", "<LANGUAGE>Unclosed<0>zero</0>");
    writeLanguage("Empty", "");
    LanguageTable table;
    ASSERT_EQ(table.load("languages\\Good.txt"), S_OK);
    for (const char* path : {"languages\\NoName.txt", "languages\\Unclosed.txt", "languages\\Empty.txt",
                             "languages\\Missing.txt", "nowhere\\at\\all.txt"}) {
        // The same table is used throughout, so a failed load that cleared or half filled it would
        // show in the name or the count.
        EXPECT_EQ(table.load(path), E_FAIL) << path;
        EXPECT_STREQ(table.languageName.cStr(), "Good") << path;
        EXPECT_EQ(table.entries.count, 3) << path;
    }
    EXPECT_EQ(table.load(nullptr), E_FAIL);
}

TEST_F(LanguageTableTest, FileNamesAreFoundWithoutRegardToCase) {
    writeLanguage("english", languageFile("English", texts(2)));
    LanguageTable table;
    // Folder, file name and extension each differ in case from what is on disk, so this must also
    // work on a case-sensitive file system.
    EXPECT_EQ(table.load("Languages\\English.TXT"), S_OK);
}

// The step is the number after the file's last "/" plus 10, held within the two limits: </99>
// gives 109 and /4000 gives 4010. That number counts even if the table ends earlier, as in the
// first row, where only entries 0 and 1 are loaded.
TEST_F(LanguageTableTest, GrowthStepFollowsTheLastNumberAndIsClamped) {
    const struct {
        std::string tail;
        int growBy;
    } cases[] = {
        {"<0>a</0>\r\n<1>b</1>\r\n<99>x</99>", 109},
        {"<0>a</0>", LANGUAGE_GROWTH_MIN}, // 0 + 10
        {"<0>a</0> /99999999999999999999", LANGUAGE_GROWTH_MAX},
        {"<0>a</0> /-5", LANGUAGE_GROWTH_MIN},
        {"<0>a<0>", 64}, // no "/" at all
        {"<0>a</0> /4000", 4010},
    };
    for (const auto& c : cases) {
        writeLanguage("Step", "<LANGUAGE>Step</LANGUAGE>" + c.tail);
        LanguageTable table;
        ASSERT_EQ(table.load("languages\\Step.txt"), S_OK) << c.tail;
        EXPECT_EQ(table.entries.growBy, c.growBy) << c.tail;
    }
}

// On success the cursor stands just behind the closing tag, so repeated calls walk through a file.
// An opening tag without its closing tag and a tag that is not there at all both fail, leaving
// cursor and output unchanged.
TEST_F(LanguageTableTest, ExtractTaggedTextMovesTheCursorOnlyOnSuccess) {
    const char* text = "xx<a>inner</a>rest<b>open only";
    const char* cursor = text;
    String out;
    ASSERT_TRUE(extractTaggedText(cursor, "<a>", "</a>", out));
    EXPECT_STREQ(out.cStr(), "inner");
    EXPECT_STREQ(cursor, "rest<b>open only");
    EXPECT_FALSE(extractTaggedText(cursor, "<b>", "</b>", out));
    EXPECT_FALSE(extractTaggedText(cursor, "<c>", "</c>", out));
    EXPECT_STREQ(cursor, "rest<b>open only");
    EXPECT_STREQ(out.cStr(), "inner");
}

TEST_F(LanguageTableTest, ReadWholeFileTerminatesTheBuffer) {
    // The explicit length keeps the zero byte in the middle, which a plain literal would end at.
    dir.write("data.bin", std::string("ab\0cd", 5));
    char* buffer = nullptr;
    ASSERT_EQ(readWholeFile("data.bin", &buffer), 5);
    ASSERT_NE(buffer, nullptr);
    // Six bytes are compared for a length of five: the last is the terminator added behind the
    // data and not counted in the result.
    EXPECT_EQ(std::memcmp(buffer, "ab\0cd\0", 6), 0);
    // The buffer belongs to the caller, who releases it with freeBytes.
    freeBytes(buffer);
    // A failed read also sets the pointer to null, so the buffer just freed is not left in it.
    EXPECT_EQ(readWholeFile("missing.bin", &buffer), -1);
    EXPECT_EQ(buffer, nullptr);
}

// Each conversion becomes one letter: d for %d, %u and %i, f for %f, %e and %g, s for %s, while %%
// adds none. Star widths, positions, length modifiers, other conversions and three-digit widths or
// precisions make the whole format fail.
TEST(LanguageFormatTest, ConversionsAreReadStrictly) {
    const struct {
        const char* format;
        bool ok;
        const char* kinds;
    } cases[] = {
        {"plain text", true, ""},
        {"100%% sure", true, ""},
        {"%d and %u and %i", true, "ddd"},
        {"%.1f %5.2f %-3d %+d %05d %e %g", true, "ffdddff"},
        {"%s: %.20s", true, "ss"},
        {"%n", false, ""},
        {"%d %n", false, ""},
        {"%*d", false, ""},
        {"%.*f", false, ""},
        {"%1$d", false, ""},
        {"%ld", false, ""},
        {"%lld", false, ""},
        {"%hd", false, ""},
        {"%x", false, ""},
        {"%c", false, ""},
        {"%p", false, ""},
        {"%123d", false, ""},
        {"%.100f", false, ""},
        {"ends in %", false, ""},
    };
    for (const auto& c : cases) {
        std::string kinds;
        EXPECT_EQ(formatConversions(c.format, kinds), c.ok) << c.format;
        // The letters mean something only for an accepted format, so they are not compared after a
        // refusal.
        if (c.ok) {
            EXPECT_EQ(kinds, c.kinds) << c.format;
        }
    }
    EXPECT_TRUE(formatMatches("Level %d", "d"));
    EXPECT_FALSE(formatMatches("Level %s", "d"));
    EXPECT_FALSE(formatMatches("Level %d %d", "d"));
    EXPECT_FALSE(formatMatches("Level", "d"));
    // The same kinds in another order fail too, because printf takes its arguments by position.
    EXPECT_FALSE(formatMatches("%f %d %f", "fdd"));
}

TEST(LanguageFormatTest, TableIsOrderedAndItsTextsPassThemselves) {
    int last = -1;
    for (const LanguageFormat& rule : languageFormats()) {
        // Strictly rising numbers also rule out duplicates.
        EXPECT_GT(rule.number, last);
        last = rule.number;
        // The built-in text is the last resort when a translation is refused, so it has to satisfy
        // its own rule.
        EXPECT_TRUE(formatMatches(rule.builtInText, rule.conversions)) << rule.number;
        // Compares addresses, so the lookup must return the table's own element and the loop has
        // to go by reference.
        EXPECT_EQ(findLanguageFormat(rule.number), &rule);
    }
    EXPECT_EQ(findLanguageFormat(0), nullptr);
    EXPECT_NE(findLanguageFormat(460), nullptr);
    EXPECT_STREQ(findLanguageFormat(241)->conversions, "fdf");
}

// A translated text is kept only if its conversions match the rule for its number. Otherwise the
// text from English.txt is tried, and if that does not match either, the built-in one is used.
TEST_F(LanguageTableTest, BadConversionsAreReplacedByEnglishThenByTheBuiltInText) {
    // English is fine for 206 but itself wrong for 207; German is wrong for both and for 241,
    // and right for 209.
    writeLanguage(
        "English",
        languageFile(
            "English",
            texts(300, {{206, "Next: %d"}, {207, "Score: %s"}, {209, "%d %d"}, {241, "%.1f %d %.1f"}})));
    writeLanguage("German", languageFile("Deutsch", texts(300, {{206, "Weiter: %s"},
                                                                {207, "Punkte: %n"},
                                                                {209, "Rot %d, Blau %d"},
                                                                {241, "%d %d %d"}})));
    LanguageTable table;
    ASSERT_EQ(table.load("languages\\German.txt"), S_OK);
    // German has %s where a %d is needed, and the English text fits.
    EXPECT_STREQ(table.text(206).cStr(), "Next: %d");
    // German's %n is never accepted and English has %s for a number, so neither file can supply
    // this text.
    EXPECT_STREQ(table.text(207).cStr(), findLanguageFormat(207)->builtInText);
    EXPECT_STREQ(table.text(209).cStr(), "Rot %d, Blau %d");
    // Three %d read as "ddd" while the rule wants "fdf", so English steps in.
    EXPECT_STREQ(table.text(241).cStr(), "%.1f %d %.1f");
    // A string the game does not format may hold anything.
    EXPECT_STREQ(table.text(205).cStr(), "Text 205");
    const std::string logged = log();
    // The log uses the name from inside the file, Deutsch, not the file name German.
    EXPECT_NE(logged.find("Language string 206 of Deutsch"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Language string 207 of Deutsch"), std::string::npos);
    EXPECT_NE(logged.find("built-in"), std::string::npos);
    EXPECT_EQ(logged.find("string 209"), std::string::npos);

    // English.txt itself wrong: the built-in text; no English file at all: the same.
    ASSERT_EQ(table.load("languages\\English.txt"), S_OK);
    EXPECT_STREQ(table.text(207).cStr(), findLanguageFormat(207)->builtInText);
    std::filesystem::remove(dir.path() / "languages" / "English.txt");
    // Without English.txt, string 206 loses the replacement it had in the first load and falls
    // through to the built-in text.
    ASSERT_EQ(table.load("languages\\German.txt"), S_OK);
    EXPECT_STREQ(table.text(206).cStr(), findLanguageFormat(206)->builtInText);
}

// A loadable name after -language wins, then a non-zero setting, then the system's language, then
// English. A choice whose file is missing passes to the next: Klingon with setting 3 ends at
// Dutch. The setting is taken modulo 8, so 11 also means 3.
TEST_F(LanguageTableTest, ChoiceFollowsCommandLineSettingSystemThenEnglish) {
    for (const char* name : {"English", "German", "Dutch", "Portuguese"}) {
        writeLanguage(name, languageFile(name, texts(2)));
    }
    const struct {
        const char* commandLine;
        int32_t languageIndex;
        const char* locale;
        const char* loaded;
    } cases[] = {
        {"\"quib\" -language German", 0, "C", "German"},
        {"\"quib\" -language German -window", 0, "C", "English"}, // the name takes the switch along
        {"\"quib\" -language Klingon", 3, "C", "Dutch"},
        {"\"quib\" -language ..\\languages\\German", 0, "C", "English"}, // names stay plain
        {"\"quib\"", 3, "C", "Dutch"},
        {"\"quib\"", 11, "C", "Dutch"},
        {"\"quib\"", -5, "C", "Dutch"},  // ((-5 % 8) + 8) % 8 = 3
        {"\"quib\"", 8, "C", "English"}, // 8 % 8 is "System"; there is no System.txt
        {"\"quib\"", 0, "nl_NL.UTF-8", "Dutch"},
        {"\"quib\"", 2, "pt_BR.UTF-8", "German"},
        {"\"quib\"", 0, "pt_BR.UTF-8", "Portuguese"},
        {"\"quib\"", 0, "fr_FR.UTF-8", "English"},
        {nullptr, 0, "C", "English"},
        {"", 4, "C", "English"},
    };
    for (const auto& c : cases) {
        // Overrides the fixture's LANG for this row only; the destructor puts the old value back.
        testsupport::ScopedEnv locale("LANG", c.locale);
        gameSession.languageIndex = c.languageIndex;
        // Clears the name so that the previous row's language cannot pass for this row's result.
        languageTable.languageName.clear();
        EXPECT_EQ(loadLanguage(c.commandLine), 0) << (c.commandLine ? c.commandLine : "null");
        EXPECT_STREQ(languageTable.languageName.cStr(), c.loaded)
            << (c.commandLine ? c.commandLine : "null") << " " << c.languageIndex << " " << c.locale;
    }
    // Falling back to another language is silent; the box is kept for the case where no file loads
    // at all.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LanguageTableTest, NoLoadableFileIsReportedAndFails) {
    // The file exists but has no name tag, so the final fallback fails as well. German, which the
    // locale asks for, has no file.
    writeLanguage("English", "no tags here");
    testsupport::ScopedEnv locale("LANG", "de_DE.UTF-8");
    EXPECT_EQ(loadLanguage("\"quib\""), E_FAIL);
    // Two files were tried, yet the player sees one box. Its text is general, while the log names
    // the file that was chosen first.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The language file was not found or is corrupt, please reinstall.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_NE(log().find(
                  "The language file languages\\German.txt was not found or is corrupt, please reinstall.\n"),
              std::string::npos)
        << log();
}

// Only the language code counts: region, encoding and @ modifier are ignored, codes may have two
// or three letters, and case does not matter. Unknown codes, C, POSIX and an empty string give
// English.
TEST(SystemLocaleTest, LocaleNamesTheLanguageInEnglish) {
    const struct {
        const char* locale;
        const char* name;
    } cases[] = {
        {"de_DE.UTF-8", "German"},
        {"nl_BE", "Dutch"},
        {"es_ES.UTF-8", "Spanish"},
        {"it_IT", "Italian"},
        {"fr_CA.UTF-8", "French"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"en_GB.UTF-8", "English"},
        {"sv_SE", "Swedish"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"pl_PL", "Polish"},
        {"ja_JP.eucJP", "Japanese"},
        {"sr_RS@latin", "Serbian"},
        {"fil_PH", "Filipino"},
        {"ast_ES.UTF-8", "Asturian"},
        {"EL_gr", "Greek"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"zz_ZZ", "English"},
        {"x", "English"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(languageNameForLocale(c.locale), c.name) << c.locale;
    }
}

// LC_ALL goes before LC_MESSAGES and that before LANG, with empty values passed over. The inner
// block sets them from weaker to stronger, so each new one must take over from the last.
TEST(SystemLocaleTest, FirstSetVariableWins) {
    testsupport::ScopedEnv all("LC_ALL", "");
    testsupport::ScopedEnv messages("LC_MESSAGES", "");
    testsupport::ScopedEnv lang("LANG", "it_IT.UTF-8");
    EXPECT_STREQ(systemLanguageName(), "Italian");
    {
        testsupport::ScopedEnv m("LC_MESSAGES", "da_DK");
        EXPECT_STREQ(systemLanguageName(), "Danish");
        testsupport::ScopedEnv a("LC_ALL", "fi_FI");
        EXPECT_STREQ(systemLanguageName(), "Finnish");
    }
    // The inner block has ended and both LC variables are empty again, so nothing is set and
    // English is the default.
    testsupport::ScopedEnv none("LANG", "");
    EXPECT_STREQ(systemLanguageName(), "English");
}
