// The status screen, the party selection and the shop played in the demo game by the real
// binary from the replays in replays/. Each replay checks the modes it passes through
// (expect-mode); the tests then look at the shots it took.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

struct Area {
    int left, top, right, bottom;
};

class Replay {
public:
    explicit Replay(const std::string& name)
        : m_name(name), m_shots(fs::temp_directory_path() / ("corvan-replay-" + name + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_shots);
    }
    ~Replay() { fs::remove_all(m_shots); }

    // Plays the replay on the built demo: the exit status and what the game said.
    std::pair<int, std::string> Play() const
    {
        const ProgramResult r = RunCorvanHeadless(std::string("--data ") + CORVAN_BINARY_DIR + "/demo --input " +
                                                  CORVAN_SOURCE_DIR + "/tests/modes/replays/" + m_name + ".txt --shots " +
                                                  m_shots.string());
        return {r.status, r.out};
    }

    Surface Shot(const std::string& name) const
    {
        Surface raw(IMG_Load((m_shots / (name + ".png")).string().c_str()), SDL_FreeSurface);
        if (!raw)
            return Surface(nullptr, SDL_FreeSurface);
        return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_XRGB8888, 0), SDL_FreeSurface);
    }

private:
    std::string m_name;
    fs::path m_shots;
};

uint32_t Pixel(const Surface& s, int x, int y)
{
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

// Pixels of `area` that differ between two shots.
int Changed(const Surface& a, const Surface& b, Area area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += Pixel(a, x, y) != Pixel(b, x, y);
    return n;
}

// Rows of the 13-row lists at (320, 100): cell b's row on the screen.
Area ListRow(int b)
{
    const int top = 100 + 17 + 29 * (b - 1);
    return {330, top, 489, top + 24};
}

// Pixels that differ between list rows a and b of one shot.
int RowDifference(const Surface& s, int a, int b)
{
    const Area ra = ListRow(a), rb = ListRow(b);
    int n = 0;
    for (int y = 0; y < ra.bottom - ra.top; ++y)
        for (int x = ra.left; x < ra.right; ++x)
            n += Pixel(s, x, ra.top + y) != Pixel(s, x, rb.top + y);
    return n;
}

constexpr Area kGoldDigits{102, 68, 202, 108};        // kingdom value 0 on the castle board
constexpr Area kShopPanel{320, 100, 500, 505};
constexpr Area kWeaponName{364, 298, 500, 326};       // inside the status window at (220, 20)
constexpr Area kAttackDigits{353, 512, 413, 542};
constexpr Area kOkCancelWindow{250, 150, 410, 230};

} // namespace

TEST(DemoReplay, ShopBuysAWeaponTheStatusScreenEquipsItAndTheGuestJoinsTheFight)
{
    Replay replay("kingdom-week");
    auto [status, output] = replay.Play();
    ASSERT_EQ(status, 0) << output;

    const Surface shop = replay.Shot("shop");
    const Surface after = replay.Shot("shop-after");
    ASSERT_TRUE(shop && after);
    EXPECT_GT(Changed(shop, after, kGoldDigits), 0) << "the purchase took gold";
    EXPECT_EQ(Changed(shop, after, kShopPanel), 0) << "and the shop is back at its first choice";

    const Surface list = replay.Shot("weapon-list");
    const Surface shown = replay.Shot("status");
    const Surface equipped = replay.Shot("equipped");
    ASSERT_TRUE(list && shown && equipped);
    // Owned weapons show their row of the list picture; the others the blank row picture.
    EXPECT_GT(RowDifference(list, 1, 2), 0) << "the bought weapon is offered";
    EXPECT_EQ(RowDifference(list, 2, 3), 0) << "the weapons not owned are not";
    EXPECT_GT(Changed(shown, equipped, kWeaponName), 0) << "the weapon's name appears";
    EXPECT_GT(Changed(shown, equipped, kAttackDigits), 0) << "and attack rises";
}

TEST(DemoReplay, CastleFightStartsWithTheTwoMarkedByTheRightButton)
{
    Replay replay("castle-fight");
    auto [status, output] = replay.Play();
    ASSERT_EQ(status, 0) << output;

    const Surface party = replay.Shot("party");
    const Surface marked = replay.Shot("marked");
    ASSERT_TRUE(party && marked);
    for (int b : {1, 2})
        EXPECT_EQ(Changed(party, marked, ListRow(b)), 159 * 24) << "row " << b << " is inverted";
    EXPECT_EQ(Changed(party, marked, ListRow(3)), 0);

    const Surface okCancel = replay.Shot("ok-cancel");
    ASSERT_TRUE(okCancel);
    EXPECT_GT(Changed(marked, okCancel, kOkCancelWindow), 0) << "the right button shows the OK/Cancel window";
}
