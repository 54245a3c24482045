/*
 * Checks ParseCommandLine on whole argument lists. The first test covers the defaults an empty
 * list gives, then each option and the trailing data file name landing in its field, and then the
 * headless, epoch, test-play and record options. The second test feeds lists that must be refused.
 * It requires each refusal to leave the options empty and to carry a non-empty error of a single
 * line.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLine, OptionsAndTheStoredDataFileName)
{
    // With no arguments the parse still succeeds, giving the data file name "Corvan.DAT" and a
    // tick rate of 60.
    auto r = ParseCommandLine({});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->dataFileName, "Corvan.DAT");
    EXPECT_EQ(r.options->tickRate, 60);

    // The bare argument "SAVE.DAT" after the options becomes dataFileName in place of the default.
    r = ParseCommandLine({"--data", "/games/x", "--scale", "2", "--fullscreen", "--smooth", "--font", "f.ttf",
                          "--latin-font", "l.ttf", "--tick-rate", "30", "--mute", "--no-music", "--no-sound", "--soundfont", "s.sf2",
                          "SAVE.DAT"});
    ASSERT_TRUE(r.options) << r.error;
    const CommandLine& cl = *r.options;
    EXPECT_EQ(cl.dataDir, "/games/x");
    EXPECT_EQ(cl.scale, 2);
    EXPECT_TRUE(cl.fullscreen && cl.smooth && cl.mute && cl.noMusic && cl.noSound);
    EXPECT_EQ(cl.fontFile, "f.ttf");
    EXPECT_EQ(cl.latinFontFile, "l.ttf");
    EXPECT_EQ(cl.tickRate, 30);
    EXPECT_EQ(cl.soundfont, "s.sf2");
    EXPECT_EQ(cl.dataFileName, "SAVE.DAT");

    r = ParseCommandLine({"--headless", "--input", "in.txt", "--shots", "out", "--audio-out", "a.wav"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->inputFile, "in.txt");
    EXPECT_EQ(r.options->shotsDir, "out");
    EXPECT_EQ(r.options->audioOut, "a.wav");
    // epoch is optional: it stays empty without --epoch. The next case shows that an explicit 0 is
    // a value and not the same as absence.
    EXPECT_FALSE(r.options->epoch) << "no --epoch: the run takes the default";

    r = ParseCommandLine({"--headless", "--input", "in.txt", "--epoch", "0"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->epoch, 0);
    r = ParseCommandLine({"--headless", "--input", "in.txt", "--epoch", "4102444800"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->epoch, 4102444800) << "past 2038: seconds are 64-bit";

    r = ParseCommandLine({"--test-play", "--watch"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->testPlay && r.options->watch);

    r = ParseCommandLine({"--record", "session.txt"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->recordFile, "session.txt");
}

TEST(CommandLine, MistakesAreRefusedWithOneLine)
{
    // Refused here: unknown options, options missing their value, a scale or tick rate of zero or
    // not a whole number ("two", "3x"), two data files, --headless without --input and --input
    // without --headless, --epoch outside a headless run or negative, in exponent form, missing,
    // or too large for 64 bits, --record together with --headless or without a file, and --watch
    // on its own.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},        {"--data"},          {"--scale", "0"},        {"--scale", "two"},
        {"--tick-rate"},    {"--headless"},      {"--input", "in.txt"},   {"a.dat", "b.dat"},
        {"--tick-rate", "0"}, {"--scale", "3x"},
        {"--epoch", "5"},   {"--headless", "--input", "i", "--epoch", "-1"},
        {"--headless", "--input", "i", "--epoch", "1e9"}, {"--headless", "--input", "i", "--epoch"},
        {"--headless", "--input", "i", "--epoch", "99999999999999999999"},
        {"--headless", "--input", "i", "--record", "r.txt"}, {"--record"},
        {"--watch"},
    };
    for (const auto& args : bad) {
        auto r = ParseCommandLine(args);
        // args[0] names the failing list in the report; every list here has at least one element.
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty());
        // A refusal must not spread over several lines.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}
