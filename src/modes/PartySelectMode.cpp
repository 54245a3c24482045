/*
 * Runs the line-up before a scripted fight. Enter marks which of the 12 cells can fight and, if
 * none can, counts the battle as lost and resumes the caller. Clicks toggle marks until the guest
 * plus the marks make four, which runs the prom script's CHOICE_OK scene with the yes/no panel.
 * Yes fills m_party and pushes Battle; the Resume after that battle restores the caller's script
 * and resumes it. No, or Cancel, goes back to marking.
 */
#include "modes/PartySelectMode.h"

#include "app/GameMode.h"
#include "data/GameState.h"
#include "modes/ModeContext.h"
#include "modes/StatusMode.h"

namespace {

constexpr int kCharacterCells = 12;
constexpr int kPartySize = 4;
constexpr int kSelectBackgroundSlot = 33;  // "char_select.bmp"
constexpr int kFirstGuest = 12;
constexpr int kGuests = 4;

// A character can fight only if its present flag exists, is nonzero and its hp is at least 1.
bool CanFight(GameState& s, int character)
{
    const int32_t* joined = s.PresentFlag(character);
    return joined && *joined != 0 && s.characters[character].hp >= 1;
}

int MarkedCount(const CMarkListPanel& list)
{
    int n = 0;
    for (int i = 0; i < kCharacterCells; ++i)
        n += list.marks[size_t(i)] != 0;
    return n;
}

} // namespace

void PartySelectMode::Activate(CListPanel& panel)
{
    m_ctx.m_activePanel = &panel;
}

// The caller's engine is restored first so the Resume continues the scene that started the fight
// rather than the prom script.
bool PartySelectMode::EndWithResume()
{
    m_ctx.m_script = m_callerScript;
    m_ctx.SetNextEvent(Resume);
    return true;
}

bool PartySelectMode::Start()
{
    ModeContext& c = m_ctx;
    m_callerScript = c.m_script;
    c.m_display.ClearBackBuffer();
    // Clearing all four places lets FillParty's count include only this line-up.
    for (CharacterRecord*& p : c.m_party)
        p = nullptr;

    CMarkListPanel& list = c.m_characterPanel;
    bool anyone = false;
    // Cells are numbered from 1; CharacterOfCell maps each to its character.
    for (int b = 1; b <= kCharacterCells; ++b) {
        const bool able = CanFight(c.m_gameState, CharacterOfCell(b));
        list.cellEnabled[size_t(b - 1)] = able;
        anyone = anyone || able;
    }
    list.marks.fill(0);

    if (!anyone) {
        // Nobody can fight: the scene goes on with the battle counted as lost.
        c.m_gameState.battleLost = 1;
        return EndWithResume();
    }
    m_returnPanel = &list;
    Activate(list);
    list.markMode = 1;
    c.m_script = &c.m_promScript;
    m_battleStarted = false;
    c.m_skip = 0;
    Draw();
    return false;
}

bool PartySelectMode::ClickCharacterPanel(int cell)
{
    if (cell < 1 || cell > kCharacterCells)
        return false;
    ModeContext& c = m_ctx;
    CMarkListPanel& list = c.m_characterPanel;
    uint8_t& mark = list.marks[size_t(cell - 1)];
    mark = !mark;
    // With the guest counted, three marks already make four and open the confirmation; a fourth
    // mark would make five and is undone below.
    const int n = c.m_guestInParty + MarkedCount(list);
    if (n == kPartySize) {
        m_returnPanel = &c.m_okCancelPanel;
        Activate(c.m_okCancelPanel);
        c.m_promScript.JumpToLabel("CHOICE_OK");
        c.m_script = &c.m_promScript;
        c.PushMode(Scene);
        c.SetNextEvent(Enter);
        return true;
    }
    if (n > kPartySize)
        mark = !mark;
    Draw();
    return false;
}

int PartySelectMode::FillParty()
{
    ModeContext& c = m_ctx;
    GameState& s = c.m_gameState;
    int next = 0;
    // The present guest with the highest index takes place 0. With guestPresent {1,0,1,0},
    // character 14 is placed.
    if (c.m_guestInParty > 0) {
        for (int i = kGuests - 1; i >= 0; --i)
            if (s.guestPresent[i] != 0) {
                c.m_party[0] = &s.characters[kFirstGuest + i];
                break;
            }
        next = 1;
    }
    // A guest count the marks did not allow for must not push the line-up past its four places.
    for (int b = 1; b <= kCharacterCells && next < kPartySize; ++b)
        if (c.m_characterPanel.marks[size_t(b - 1)] != 0)
            c.m_party[next++] = &s.characters[CharacterOfCell(b)];
    int placed = 0;
    for (CharacterRecord* p : c.m_party)
        placed += p != nullptr;
    return placed;
}

bool PartySelectMode::ClickOkCancel(int item)
{
    ModeContext& c = m_ctx;
    if (item == 1) {
        // An empty line-up leaves the mode waiting on the confirmation.
        if (FillParty() == 0)
            return false;
        c.m_guestInParty = 0;
        // Makes the Resume that follows the battle end this mode instead of redrawing it.
        m_battleStarted = true;
        m_returnPanel = &c.m_characterPanel;
        Activate(c.m_characterPanel);
        c.PushMode(Battle);
        c.SetNextEvent(Enter);
        return true;
    }
    // Item 2 returns to marking with the marks kept.
    if (item == 2) {
        m_returnPanel = &c.m_characterPanel;
        Activate(c.m_characterPanel);
    }
    Draw();
    return false;
}

void PartySelectMode::Draw()
{
    ModeContext& c = m_ctx;
    const BitmapHeader& h = c.m_display.Header(kSelectBackgroundSlot);
    Rect all{0, 0, h.width, h.height};
    c.m_display.CopyToBackBuffer(0, 0, all, kSelectBackgroundSlot);
    c.m_characterPanel.Draw();
    if (c.m_activePanel == &c.m_okCancelPanel)
        c.m_okCancelPanel.Draw();
    c.Present();
}

bool PartySelectMode::Handle(int /*x*/, int /*y*/, int event)
{
    ModeContext& c = m_ctx;
    switch (event) {
    case Enter:
        return Start();
    case Resume:
        // A Resume without a battle comes back from the confirmation scene.
        if (m_battleStarted)
            return EndWithResume();
        if (m_returnPanel)
            Activate(*m_returnPanel);
        Draw();
        return false;
    case Cancel:
        // Cancel swaps between the character panel and the yes/no panel.
        if (c.m_activePanel == &c.m_characterPanel)
            m_returnPanel = &c.m_okCancelPanel;
        else
            m_returnPanel = &c.m_characterPanel;
        Activate(*m_returnPanel);
        Draw();
        return false;
    case Click:
        break;
    default:
        return false;
    }

    const int item = TakeClickedItem();
    if (item == 0)
        return false;
    if (c.m_activePanel == &c.m_characterPanel)
        return ClickCharacterPanel(item);
    if (c.m_activePanel == &c.m_okCancelPanel)
        return ClickOkCancel(item);
    return false;
}
