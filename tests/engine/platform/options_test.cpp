/*
 * Checks how argument lists become options by calling parseOptions directly, without starting the
 * engine. A list goes in, and the ParseResult that comes back is read through ok(), then through
 * its options or its error text. The tests share no state; the larger ones walk a table of cases
 * and put the arguments in the failure trace with joined. Limits are tested from both sides: the
 * largest accepted values stand in one table and the values one past them in the table of
 * refusals. The last test ties the text of usageText to the flags the parser knows, so a new flag
 * has to be added to its list too.
 */
#include "engine/platform/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace eng {
namespace {

using Args = std::vector<std::string>;

// Builds the label for a failure trace. The blank goes in only once there is text before it, so
// the label never starts with one. Nothing is quoted: "--data-dir" followed by "/tmp/data dir"
// reads as three words though it is two arguments.
std::string joined(const Args& args) {
    std::string text;
    for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
    return text;
}

TEST(OptionsTest, NoArgumentsGiveDefaults) {
    ParseResult result = parseOptions({});
    ASSERT_TRUE(result.ok()) << result.error;
    const Options& o = result.options;
    EXPECT_FALSE(o.headless || o.dumpPrefs || o.help || o.version || o.overlay || o.autoplay);
    EXPECT_FALSE(o.frames || o.seed || o.screen);
    EXPECT_TRUE(o.dataDir.empty() && o.scene.empty() && o.lang.empty() && o.script.empty());
    EXPECT_TRUE(o.contentDirs.empty());
}

TEST(OptionsTest, EveryFlagInBothValueForms) {
    // Both passes must end in the same options, so the expectations below are written once.
    for (bool inlineValues : {false, true}) {
        // With inlineValues false, "--frames" and "120" become two arguments; with true they
        // become the single argument "--frames=120".
        auto flag = [inlineValues](Args& args, const std::string& name, const std::string& value) {
            if (inlineValues) {
                args.push_back(name + "=" + value);
            } else {
                args.push_back(name);
                args.push_back(value);
            }
        };
        Args args{"--headless", "--dump-prefs", "--autoplay", "--overlay"};
        flag(args, "--frames", "120");
        flag(args, "--seed", "18446744073709551615");
        // The blank belongs to the value: it must come through whole in both forms.
        flag(args, "--data-dir", "/tmp/data dir");
        flag(args, "--content", "base");
        flag(args, "--scene", "Title");
        // The second --content comes after a --scene on purpose: the folders must be gathered in
        // the order given, even with other flags between them.
        flag(args, "--content", "mods/extra");
        flag(args, "--lang", "zh-Hant");
        flag(args, "--screen", "750x1334");
        flag(args, "--device-model", "iPad13,8 (Wi-Fi)");
        flag(args, "--script", "run.txt");
        flag(args, "--ads", "fail");
        flag(args, "--record", "out/run.txt");
        flag(args, "--list-reads", "out/reads.txt");
        SCOPED_TRACE(joined(args));

        ParseResult result = parseOptions(args);
        // An ASSERT leaves the whole test, not just this pass, so a failure in the two-argument
        // form means the inline form is not tried.
        ASSERT_TRUE(result.ok()) << result.error;
        const Options& o = result.options;
        EXPECT_TRUE(o.headless);
        EXPECT_TRUE(o.dumpPrefs);
        EXPECT_EQ(o.frames, 120);
        EXPECT_EQ(o.seed, 18446744073709551615ull);
        EXPECT_EQ(o.dataDir, "/tmp/data dir");
        EXPECT_EQ(o.contentDirs, (Args{"base", "mods/extra"}));
        EXPECT_EQ(o.scene, "Title");
        EXPECT_EQ(o.lang, "zh-Hant");
        // Must stay an ASSERT: the next lines look inside screen, which holds nothing when no size
        // was parsed.
        ASSERT_TRUE(o.screen);
        EXPECT_EQ(o.screen->width, 750);
        EXPECT_EQ(o.screen->height, 1334);
        EXPECT_EQ(o.deviceModel, "iPad13,8 (Wi-Fi)");
        EXPECT_EQ(o.script, "run.txt");
        EXPECT_EQ(o.ads, "fail");
        EXPECT_EQ(o.record, "out/run.txt");
        EXPECT_EQ(o.listReads, "out/reads.txt");
        EXPECT_TRUE(o.autoplay);
        EXPECT_TRUE(o.overlay);
        EXPECT_FALSE(o.help || o.version);
    }
}

TEST(OptionsTest, AcceptsBoundaryValues) {
    struct Case {
        Args args;
        // Wide enough for the limits in the table: 9223372036854775807 is the largest signed
        // 64-bit number, and one more is refused in the next test.
        long frames;
        std::uint64_t seed;
        int width, height;
        std::string lang;
    };
    // The first row holds the lowest values, the second the highest numbers. "007" must give 7, so
    // leading zeros are allowed and do not change the base, and a capital X separates the sides as
    // well as a small one. The last row's language code has 35 characters, the longest allowed; 36
    // is refused below.
    const Case cases[] = {
        {{"--frames=1", "--seed=0", "--screen=1x1", "--lang=a"}, 1, 0, 1, 1, "a"},
        {{"--frames=9223372036854775807", "--seed=007", "--screen=16384X16384", "--lang=en_GB-x1"},
         9223372036854775807L,
         7,
         16384,
         16384,
         "en_GB-x1"},
        {{"--frames=60", "--seed=42", "--screen=640x1136", "--lang=" + std::string(35, 'k')},
         60,
         42,
         640,
         1136,
         std::string(35, 'k')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        ParseResult result = parseOptions(c.args);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.options.frames, c.frames);
        EXPECT_EQ(result.options.seed, c.seed);
        ASSERT_TRUE(result.options.screen);
        EXPECT_EQ(result.options.screen->width, c.width);
        EXPECT_EQ(result.options.screen->height, c.height);
        EXPECT_EQ(result.options.lang, c.lang);
    }
}

TEST(OptionsTest, RejectsBadArgumentsWithAClearMessage) {
    struct Case {
        Args args;
        // Only a part of the message, so a row can give just the piece that matters to it, such as
        // "got '-5'", once another row has checked the wording around it.
        std::string fragment;
    };
    // Some rows turn on how the arguments are split. In "--frames -5" the "-5" is taken as the
    // value and refused as a number, while in "--data-dir --headless" the second word is a flag
    // and leaves the first without a value. In "--frames 5 6" the 5 is used up and the 6 is left
    // over. "0x100" is no hexadecimal number here: it reads as width 0 and height 100, and 0 is
    // below the least side of 1.
    const Case cases[] = {
        // Flags that do not exist, and stray words.
        {{"--x"}, "unknown option '--x'; see --help"},
        {{"--x=3"}, "unknown option '--x'"},
        {{"-v"}, "unknown option '-v'"},
        {{"--Frames", "3"}, "unknown option '--Frames'"},
        {{"game.txt"}, "unexpected argument 'game.txt'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--frames", "5", "6"}, "unexpected argument '6'"},
        // Missing or empty values; a following flag is not taken as a value.
        {{"--frames"}, "--frames needs a value"},
        {{"--scene="}, "--scene needs a value"},
        {{"--data-dir", "--headless"}, "--data-dir needs a value"},
        {{"--screen"}, "--screen needs a value"},
        // Switches take no value.
        {{"--headless=yes", "--frames=1"}, "--headless takes no value, got '--headless=yes'"},
        {{"--dump-prefs=1"}, "--dump-prefs takes no value"},
        {{"--overlay=on"}, "--overlay takes no value, got '--overlay=on'"},
        {{"--load-prefs"}, "--load-prefs needs a value: --load-prefs FILE"},
        {{"--dump-prefs", "--load-prefs=a.json"}, "--dump-prefs and --load-prefs cannot be used together"},
        // Numbers: junk, signs, zero, overflow.
        {{"--frames", "abc"}, "--frames expects a whole number of at least 1, got 'abc'"},
        {{"--frames", "0"}, "--frames expects a whole number of at least 1, got '0'"},
        {{"--frames", "-5"}, "got '-5'"},
        {{"--frames=+5"}, "got '+5'"},
        {{"--frames=12x"}, "got '12x'"},
        {{"--frames= 12"}, "got ' 12'"},
        {{"--frames=1.5"}, "got '1.5'"},
        {{"--frames=9223372036854775808"}, "--frames value '9223372036854775808' is too large"},
        {{"--seed", "-1"}, "--seed expects an unsigned 64-bit whole number"},
        {{"--seed=18446744073709551616"}, "got '18446744073709551616'"},
        {{"--seed=0x10"}, "got '0x10'"},
        // Screen sizes.
        {{"--screen=640"}, "--screen expects WIDTHxHEIGHT like 640x1136, each 1 to 16384, got '640'"},
        {{"--screen=0x100"}, "got '0x100'"},
        {{"--screen=100x16385"}, "got '100x16385'"},
        {{"--screen=640x"}, "got '640x'"},
        {{"--screen=x1136"}, "got 'x1136'"},
        {{"--screen=640x1136x2"}, "got '640x1136x2'"},
        // Device models: printable, bounded.
        {{"--device-model="}, "--device-model needs a value"},
        {{"--device-model=iPad\t"},
         "--device-model expects a model name of 1 to 64 printable ASCII characters"},
        {{"--device-model=" + std::string(65, 'i')}, "--device-model expects a model name"},
        {{"--device-model=iPad\n"}, "--device-model expects a model name"},
        {{"--screen=-640x1136"}, "got '-640x1136'"},
        {{"--screen=99999999999x1"}, "got '99999999999x1'"},
        // Language codes.
        {{"--lang=1en"}, "--lang expects a language code"},
        {{"--lang=-en"}, "got '-en'"},
        {{"--lang=en US"}, "got 'en US'"},
        {{"--lang=" + std::string(36, 'k')}, "at most 35 characters"},
        {{"--ads=Watch"}, "--ads expects watch, fail or none, got 'Watch'"},
        {{"--ads", "skip"}, "got 'skip'"},
        // Only --content may repeat; the second copy is the error even when its value is bad.
        {{"--frames=1", "--frames=abc"}, "--frames was given more than once"},
        {{"--headless", "--frames=1", "--headless"}, "--headless was given more than once"},
        {{"--overlay", "--overlay"}, "--overlay was given more than once"},
        {{"--scene", "A", "--scene=B"}, "--scene was given more than once"},
        // The first problem is the one reported.
        {{"--frames=0", "--bogus"}, "--frames expects"},
        // A headless run must end by itself.
        {{"--headless"}, "--headless needs --frames N or --script FILE, so the run ends by itself"},
        {{"--headless", "--seed=3", "--content=x"}, "--headless needs --frames N or --script FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        ParseResult result = parseOptions(c.args);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << "error was: " << result.error;
        // The row with "iPad\n" gives this its point: a message that repeated that value as it
        // came would break into two lines.
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one sentence, one line";
    }
}

TEST(OptionsTest, HeadlessIsFineWithAnyWayToEnd) {
    // One row for each way to end: a frame count, a script, a dump and a restore. The script comes
    // before --headless, so the check for an ending cannot depend on the order of the flags.
    const Args cases[] = {
        {"--headless", "--frames", "1"},
        {"--script=s.txt", "--headless"},
        {"--headless", "--dump-prefs"},
        {"--headless", "--load-prefs", "saved.json"},
    };
    for (const Args& args : cases) {
        SCOPED_TRACE(joined(args));
        ParseResult result = parseOptions(args);
        EXPECT_TRUE(result.ok()) << result.error;
        EXPECT_TRUE(result.options.headless);
    }
}

TEST(OptionsTest, HelpAndVersionWinOverOtherErrors) {
    struct Case {
        Args args;
        // Separate fields, because both can be set at once, as the last row expects.
        bool help, version;
    };
    // The errors stand before and after the winning flag, so the parser has to read on past a bad
    // argument and drop the error in the end. The last row also shows that a second --help is not
    // refused as a repeat.
    const Case cases[] = {
        {{"--help"}, true, false},
        {{"-h"}, true, false},
        {{"--version"}, false, true},
        {{"--bogus", "--help"}, true, false},
        {{"--frames=abc", "-h"}, true, false},
        {{"--headless", "--version"}, false, true},
        {{"stray", "--version", "--frames"}, false, true},
        // A flag after a valueless flag is still seen as a flag.
        {{"--frames", "--help"}, true, false},
        {{"--scene", "-h"}, true, false},
        {{"--version", "--help", "--help"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        ParseResult result = parseOptions(c.args);
        EXPECT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.options.help, c.help);
        EXPECT_EQ(result.options.version, c.version);
    }
}

TEST(OptionsTest, UsageListsEveryFlagTheParserKnows) {
    std::string usage = usageText();
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // these words.
    EXPECT_EQ(usage.rfind("Usage: stacktumble", 0), 0u);

    // Compared as a whole with what the usage text lists, so the order counts as well as the
    // names.
    const std::vector<std::string> flags{"--headless",     "--frames",       "--seed",       "--data-dir",
                                         "--content",      "--scene",        "--lang",       "--screen",
                                         "--device-model", "--script",       "--record",     "--autoplay",
                                         "--overlay",      "--ads",          "--dump-prefs", "--load-prefs",
                                         "--list-reads",   "--save-journal", "--help",       "--version"};
    std::istringstream lines(usage);
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);) {
        // Takes lines with exactly two blanks before the dashes; deeper indented ones are passed
        // over. The search for the end starts at 2 to skip those blanks: in "  --help, -h" the
        // comma is at 8, so 8 - 2 = 6 characters from position 2 give "--help".
        if (line.rfind("  --", 0) == 0) listed.push_back(line.substr(2, line.find_first_of(" ,", 2) - 2));
    }
    EXPECT_EQ(listed, flags);
    EXPECT_NE(usage.find("--help, -h"), std::string::npos);

    // Each listed flag must be one the parser accepts.
    for (const std::string& flag : listed) {
        ParseResult result = parseOptions({flag});
        // Asks only that the flag is known, not that parsing succeeds: alone, "--frames" still
        // fails for want of a value and "--headless" for want of an ending.
        EXPECT_EQ(result.error.find("unknown option"), std::string::npos) << flag << ": " << result.error;
    }
}

}  // namespace
}  // namespace eng
