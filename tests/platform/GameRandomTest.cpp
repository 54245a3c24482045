/*
 * Pins GameRandom to the generator worked out in the comment below, through known outputs, the
 * unseeded start, reseeding and the fifteen-bit range; it also checks VirtualClock's whole-second
 * count, advancing and change of epoch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/GameClock.h"
#include "platform/GameRandom.h"

namespace {

// Takes the next five values, moving r's state on by five steps.
std::vector<int> FirstFive(GameRandom& r)
{
    std::vector<int> out;
    for (int i = 0; i < 5; ++i)
        out.push_back(r.Next());
    return out;
}

} // namespace

// Worked by hand from state = state * 214013 + 2531011 (mod 2^32), output (state >> 16) & 0x7FFF;
// for seed 0 the first state is 2531011 = 38 * 65536 + 40643, so the first output is 38.
TEST(GameRandom, FirstOutputsOfTheLibraryGenerator)
{
    struct Case {
        uint32_t seed;
        std::vector<int> outputs;
    } cases[] = {
        {0, {38, 7719, 21238, 2437, 8855}},
        {1, {41, 18467, 6334, 26500, 19169}},
        {12345, {7584, 19164, 25795, 22125, 5828}},
    };
    for (const Case& c : cases) {
        GameRandom r;
        r.Seed(c.seed);
        EXPECT_EQ(FirstFive(r), c.outputs) << "seed " << c.seed;
    }

    GameRandom unseeded;
    EXPECT_EQ(FirstFive(unseeded), cases[1].outputs) << "before any Seed the generator runs as after Seed(1)";

    GameRandom reseeded;
    reseeded.Seed(12345);
    // The outputs are thrown away; the call only moves the state on, so the second Seed has
    // something to undo.
    FirstFive(reseeded);
    reseeded.Seed(12345);
    EXPECT_EQ(reseeded.Next(), 7584) << "Seed starts the sequence over";
}

TEST(GameRandom, OutputsStayWithinFifteenBitsWhenTheStateWraps)
{
    GameRandom r;
    r.Seed(0xFFFFFFFFu);
    // 0xFFFFFFFF * 214013 + 2531011 = 2531011 - 214013 (mod 2^32) = 0x00235AC6 -> 0x23 = 35.
    EXPECT_EQ(r.Next(), 35);
    // After the wrap, a thousand more draws must all stay within 0..kRandMax.
    for (int i = 0; i < 1000; ++i) {
        int v = r.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, GameRandom::kRandMax);
    }
}

TEST(VirtualClock, SecondsStartAtTheEpochAndCountWithTheMilliseconds)
{
    VirtualClock byDefault;
    EXPECT_EQ(byDefault.Seconds(), 1000000000);

    VirtualClock clock(1234567890);
    EXPECT_EQ(clock.Seconds(), 1234567890);
    // Advance counts milliseconds and Seconds drops the remainder: 999 ms adds nothing, and one
    // more makes a whole second.
    clock.Advance(999);
    EXPECT_EQ(clock.Seconds(), 1234567890) << "whole seconds only";
    clock.Advance(1);
    EXPECT_EQ(clock.Seconds(), 1234567891);
    // 60000 ms is sixty seconds: 1234567891 + 60 = 1234567951.
    clock.SleepMs(60000);
    EXPECT_EQ(clock.Seconds(), 1234567951) << "a pacing sleep moves the virtual clock too";

    // A new epoch reads at once and counts from the moment it was set.
    clock.Advance(500);
    clock.SetEpoch(42);
    EXPECT_EQ(clock.Seconds(), 42);
    // The 500 ms advanced before SetEpoch do not carry over: 600 ms still reads 42, and 400 more
    // make 1000 ms and 43.
    clock.Advance(600);
    EXPECT_EQ(clock.Seconds(), 42);
    clock.Advance(400);
    EXPECT_EQ(clock.Seconds(), 43);
}
