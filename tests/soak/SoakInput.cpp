// corvan_soak_input SEED COUNT: writes a headless input file of COUNT random inputs that play
// the whole game the way a restless player would: clicks weighted toward the buttons of every
// screen, right clicks, Enter, fast-forward, the wheel, ticks and waits, and the keys of our own
// layers: F1 (the settings panel, closed again at once), F5 and F9 (quick save and load), A and
// S (auto and skip), PageUp (the history) and Esc, whose quit question it answers no with a
// right click. Never Esc
// at the title (which quits without asking), the title's exit button or a window close, so the
// run lasts to its last line, which asks for the mode.
// The numbers come from the program's own generator: a seed gives the same file everywhere.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// splitmix64: small, and the same on every machine and library.
class SoakRandom {
public:
    explicit SoakRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return int(Next() % uint64_t(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }

private:
    uint64_t m_state;
};

struct Point {
    int x, y;
};

// Places that are buttons or list items on some screen: the title and its slot list, the
// command menus, choice lists, the party list, the yes/no window, battle panels and targets.
constexpr Point kButtons[] = {
    {600, 330}, {600, 391},                                               // title: new game, load
    {609, 128}, {609, 165}, {609, 202}, {609, 239}, {609, 276},           // slot list
    {691, 128}, {691, 165}, {691, 202}, {691, 239}, {691, 276},           // command menus
    {691, 313}, {691, 350},
    {170, 74},  {170, 102}, {170, 130}, {170, 158}, {170, 186},           // choices
    {200, 74},  {200, 102},
    {410, 129}, {410, 158}, {410, 187}, {410, 216}, {410, 245}, {410, 274}, // party list
    {290, 200}, {390, 190}, {270, 190}, {280, 230}, {370, 200},           // yes/no, number panel
    {312, 313}, {400, 500},                                               // number panel, text
    {400, 127}, {400, 154}, {400, 181}, {400, 208}, {400, 235}, {400, 262}, // battle commands
    {80, 80},   {80, 220},  {80, 360},  {80, 500},                        // party squares
    {720, 80},  {720, 220}, {720, 360}, {720, 500},                       // enemy squares
};

// The title's exit button: clicking it would end the run early.
bool OnTitleExit(int x, int y)
{
    return x >= 502 && x < 773 && y >= 434 && y < 476;
}

// Anywhere on the screen but the title's exit button, where Enter would click too.
Point AnyPlace(SoakRandom& r)
{
    for (;;) {
        const Point p{r.Below(800), r.Below(625)};
        if (!OnTitleExit(p.x, p.y))
            return p;
    }
}

void Click(SoakRandom& r, Point p)
{
    // A few pixels around the button, as a hand would click.
    p.x += r.Between(-6, 6);
    p.y += r.Between(-4, 4);
    if (OnTitleExit(p.x, p.y))
        return;
    std::printf("move %d %d\nclick %d %d\n", p.x, p.y, p.x, p.y);
}

void Input(SoakRandom& r)
{
    const int roll = r.Below(100);
    if (roll < 40) {
        Click(r, kButtons[r.Below(int(sizeof kButtons / sizeof kButtons[0]))]);
    } else if (roll < 55) {
        Click(r, AnyPlace(r));
    } else if (roll < 72) {
        std::printf("tick %d\n", r.Between(1, 6));
    } else if (roll < 80) {
        std::printf("wait %d\n", r.Between(10, 1100));
    } else if (roll < 85) {
        const Point p = AnyPlace(r);
        std::printf("rclick %d %d\n", p.x, p.y);
    } else if (roll < 91) {
        std::printf("key enter\n");
    } else if (roll < 95) {
        // Fast-forward through a few ticks.
        std::printf("key ctrl-down\ntick %d\nkey ctrl-up\n", r.Between(1, 20));
    } else if (roll < 97) {
        const Point p = AnyPlace(r);
        std::printf("move %d %d\n", p.x, p.y);
    } else if (roll < 98) {
        static const char* const kKeys[] = {"pageup", "pagedown", "up", "down", "left", "right"};
        if (r.Below(2) == 0)
            std::printf("key %s\n", kKeys[r.Below(6)]);
        else
            std::printf("wheel %s\n", r.Below(2) ? "up" : "down");
    } else {
        static const char* const kLayerKeys[] = {"f5", "f9", "a", "s", "pageup"};
        const int k = r.Below(7);
        if (k < 5) {
            std::printf("key %s\n", kLayerKeys[k]);
        } else if (k == 5) {
            // The settings panel, opened and closed at once: a few changes to its first rows
            // (volumes, text speed), never as far as the quit question's row, which a random
            // change would turn off and let the next Esc end the run.
            std::printf("key f1\n");
            for (int i = r.Below(3); i > 0; --i)
                std::printf("key %s\n", r.Below(2) ? "down" : (r.Below(2) ? "left" : "right"));
            std::printf("key f1\n");
        } else {
            // Esc closes what is open or asks whether to quit; the right click says no to that
            // question and is only a right click anywhere else.
            const Point p = AnyPlace(r);
            std::printf("unless-mode Title key esc\nrclick %d %d\n", p.x, p.y);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: corvan_soak_input SEED COUNT\n");
        return 2;
    }
    SoakRandom random(std::strtoull(argv[1], nullptr, 10));
    const long count = std::strtol(argv[2], nullptr, 10);
    std::printf("# %ld random inputs, seed %s\nwait 1000\n", count, argv[1]);
    for (long i = 0; i < count; ++i)
        Input(random);
    // Boot is long over: the answer names the mode the game ended in, which proves it still
    // answers.
    std::printf("expect-mode Boot\n");
    return 0;
}
