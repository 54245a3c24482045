#include "modes/SceneMode.h"

#include "app/GameMode.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/TextEncoding.h"
#include "gfx/WindowFrame.h"
#include "modes/ChoiceQuestion.h"
#include "modes/ModeContext.h"
#include "modes/ScriptFaults.h"

namespace {

// The choice list: slot base 0 (slot 112), 140 x 28 items, its top-left at (100, 60).
constexpr int kChoiceSlotBase = 0;
constexpr int kChoiceItemWidth = 140;
constexpr int kChoiceItemHeight = 28;
constexpr int kChoiceX = 100;
constexpr int kChoiceY = 60;

constexpr int kLower = 0;
constexpr int kUpper = 1;

std::string Bmp(const std::string& name)
{
    return "BMP\\" + name;
}

std::string Music(const std::string& name)
{
    return "MUSIC\\" + name;
}

} // namespace

int FaceIndex(const std::string& name)
{
    if (name.empty())
        return 0;
    for (size_t i = 0; i < g_speakerNames.size(); ++i)
        if (name == g_speakerNames[i])
            return static_cast<int>(i);
    return 0;
}

bool SceneMode::Handle(int /*x*/, int /*y*/, int event)
{
    ModeContext& c = m_ctx;
    if (m_waitingForSound) {
        m_waitingForSound = event != Enter && event != Resume;
        if (m_waitingForSound)
            return WaitForSound(event);
    }
    m_canvasChanged = false;

    switch (event) {
    case Enter:
    case Resume:
        for (CMessageWindow& w : c.m_messageWindows) {
            w.Clear();
            w.faceSet = 0;
            w.faceFrame = 0;
        }
        if (c.m_activePanel == &c.m_okCancelPanel) {
            c.m_activePanel = nullptr;
        } else {
            c.m_activePanel = &c.m_choicePanel;
            c.m_choicePanel.Empty();
        }
        return RunSteps();

    case Click:
        if (c.m_windowsHidden) {
            // This click only shows the windows again; the script does not advance.
            DrawWindows();
            DrawActivePanel();
            c.m_windowsHidden = 0;
            c.Present();
            return false;
        }
        // A translation longer than its balloon shows its next page first.
        if (TurnPages())
            return WaitForClick();
        if (!c.m_activePanel || c.m_activePanel->itemCount <= 0)
            return RunSteps();
        return ClickChoice();

    case Cancel:
        CopySlotToBack(0);
        c.m_windowsHidden = 1;
        c.Present();
        DrawActivePanel();
        c.Present();
        return false;

    case Timer:
    case Tick:
        // Each redraw types one more byte of the windows' text. Once it is all shown (or the
        // windows are hidden, which holds the typing), a redraw would repeat the frame on screen.
        if (!WindowsTyping())
            return false;
        return WaitForClick();

    default:
        return false;
    }
}

bool SceneMode::ClickChoice()
{
    ModeContext& c = m_ctx;
    const int n = c.m_activePanel->highlighted;
    // A click beside the items, or one that fast-forward sends, never picks.
    if (n == 0 || c.m_skip)
        return WaitForClick();
    if (c.m_script)
        c.m_script->SelectChoice(n);
    if (c.m_activePanel == &c.m_okCancelPanel)
        c.m_activePanel = nullptr;
    else
        c.m_activePanel->Empty();
    m_canvasChanged = true;
    return RunSteps();
}

bool SceneMode::WaitForSound(int event)
{
    // Ticks, the timer and fast-forward's clicks look whether the sound has ended; the
    // player's clicks and the right button wait with the scene, as they did behind the
    // game's blocking sound.
    if (event != Tick && event != Timer && !(event == Click && m_ctx.m_skip))
        return false;
    if (m_ctx.m_audio.SoundFilePlaying())
        return false;
    m_waitingForSound = false;
    // The run goes on where it stopped: what it changed before the sound is still to be shown.
    return ContinueSteps();
}

bool SceneMode::RunSteps()
{
    ModeContext& c = m_ctx;
    // No engine to run is a scene that has ended.
    if (!c.m_script) {
        c.SetNextEvent(Resume);
        return true;
    }
    c.m_script->BeginRun();
    return ContinueSteps();
}

bool SceneMode::ContinueSteps()
{
    ModeContext& c = m_ctx;
    if (!c.m_script) {
        c.SetNextEvent(Resume);
        return true;
    }
    CScriptEngine& script = *c.m_script;
    ScriptArgs args;
    int count = 0;
    for (;;) {
        switch (script.Step(args, &count)) {
        case ScriptCode::Sound:
            // The scene goes on once the sound has ended, as the game's did; it waits by ticks.
            c.m_audio.PlaySoundFile(Music(args[0]));
            if (c.m_audio.SoundFilePlaying()) {
                m_waitingForSound = true;
                return false;
            }
            break;
        case ScriptCode::Music:
            // "#MUSIC" alone keeps the current music playing.
            if (!args[0].empty())
                c.m_audio.PlayMusic(Music(args[0]));
            break;
        case ScriptCode::Picture:
            c.m_display.LoadBitmap(0, Bmp(args[0]));
            c.m_display.ClearBackBuffer();
            c.m_messageWindows[kLower].Clear();
            c.m_messageWindows[kUpper].Clear();
            m_canvasChanged = true;
            break;
        case ScriptCode::Sel:
            OpenChoice(args, count);
            return WaitForClick();
        case ScriptCode::Lay: {
            c.m_display.LoadBitmap(1, Bmp(args[0]));
            const BitmapHeader& layer = c.m_display.Header(1);
            c.m_display.BlitKeyed(script.GetLayerX(), script.GetLayerY(), Rect{0, 0, layer.width, layer.height}, 0, 1);
            m_canvasChanged = true;
            break;
        }
        case ScriptCode::End:
            ReportRunawayScene(script);
            c.SetNextEvent(Resume);
            return true;
        case ScriptCode::Text:
            c.m_messageWindows[kLower].faceSet = 0;
            c.m_messageWindows[kLower].SetText(args[0]);
            return WaitForClick();
        case ScriptCode::Fight:
            // A battle at the castle is fought without the guest.
            if (c.m_castleBattle > 0)
                c.m_guestInParty = 0;
            c.PushMode(PartySelect);
            c.SetNextEvent(Enter);
            return true;
        case ScriptCode::Roll:
            c.PushMode(StaffRoll);
            c.SetNextEvent(Enter);
            return true;
        case ScriptCode::UpperSpeech:
            return Speak(c.m_messageWindows[kUpper], args[0], args[1]);
        case ScriptCode::LowerSpeech:
            return Speak(c.m_messageWindows[kLower], args[0], args[1]);
        case ScriptCode::UFace:
            c.m_messageWindows[kUpper].faceFrame = ScriptAtoi(args[1]);
            break;
        case ScriptCode::LFace:
            c.m_messageWindows[kLower].faceFrame = ScriptAtoi(args[1]);
            break;
        case ScriptCode::ComStart:
            c.PushMode(CommandTurn);
            c.SetNextEvent(Enter);
            return true;
        case ScriptCode::FInit:
            FillEnemies();
            break;
        case ScriptCode::YnSel:
            c.m_okCancelPanel.itemCount = 2;
            // The answer of an earlier question must not stand for this one: only the mouse
            // picks, as in the choice list.
            c.m_okCancelPanel.highlighted = 0;
            c.m_activePanel = &c.m_okCancelPanel;
            // Fast-forward stops here until Ctrl is pressed again.
            c.m_skip = 0;
            return WaitForClick();
        default:
            break;
        }
    }
}

bool SceneMode::Speak(CMessageWindow& window, const std::string& speaker, const std::string& text)
{
    window.faceSet = FaceIndex(speaker);
    window.SetText(text);
    // Drawn once here and again by the wait, as the game does: the first frame shows two bytes.
    window.Draw();
    return WaitForClick();
}

void SceneMode::OpenChoice(const ScriptArgs& args, int count)
{
    ModeContext& c = m_ctx;
    CMessageWindow& upper = c.m_messageWindows[kUpper];
    upper.faceSet = 0;
    // A translated list is kept off the question's balloon (below), so it no longer lies over
    // the count written before the question: a translated question shows without it.
    if (IsMarkedUtf8Text(args[0]))
        upper.SetText(MarkUtf8Text(QuestionWithoutCount(ShownTextToUtf8(args[0]))));
    else
        upper.SetText(args[0]);

    CListPanel& list = c.m_choicePanel;
    c.m_activePanel = &list;
    list.Open(kChoiceSlotBase, kChoiceItemWidth, kChoiceItemHeight, kChoiceX, kChoiceY, args[1]);
    // A translated list is sized by its answers and kept off the question's balloon.
    list.keepClear = Rect{upper.x, upper.y, upper.x + upper.width, upper.y + upper.height};
    // AddLine refuses past 20 items: a longer choice keeps its first 20.
    for (int i = 2; i < count && i < kScriptArgs; ++i)
        list.AddLine(args[size_t(i)]);
    BuildFrame(list, list.slot, list.width, list.height);
    list.highlighted = 0;
    // Fast-forward stops here until Ctrl is pressed again.
    c.m_skip = 0;
}

void SceneMode::FillEnemies()
{
    ModeContext& c = m_ctx;
    const CScriptEngine& script = *c.m_script;
    for (int i = 0; i < 4; ++i) {
        const int k = script.GetEnemySlot(i);
        CharacterRecord* monster = k >= 0 ? MonsterRow(k) : nullptr;
        c.m_enemies[i] = monster;
        if (monster) {
            monster->hp = monster->maxHp;
            monster->mp = monster->maxMp;
        }
    }
    c.m_guestInParty = 0;
    for (int32_t present : c.m_gameState.guestPresent)
        if (present != 0)
            c.m_guestInParty = 1;
    c.m_castleBattle = 0;
}

bool SceneMode::WaitForClick()
{
    ModeContext& c = m_ctx;
    if (m_canvasChanged)
        CopySlotToBack(0);
    if (!c.m_windowsHidden)
        DrawWindows();
    DrawActivePanel();
    c.Present();
    return false;
}

bool SceneMode::WindowsTyping() const
{
    if (m_ctx.m_windowsHidden)
        return false;
    for (const CMessageWindow& w : m_ctx.m_messageWindows)
        if (w.visible && w.Typing())
            return true;
    return false;
}

bool SceneMode::TurnPages()
{
    bool turned = false;
    for (CMessageWindow& w : m_ctx.m_messageWindows)
        turned = w.TurnPage() || turned;
    return turned;
}

void SceneMode::DrawWindows()
{
    m_ctx.m_messageWindows[kLower].Draw();
    m_ctx.m_messageWindows[kUpper].Draw();
}

void SceneMode::DrawActivePanel()
{
    CListPanel* panel = m_ctx.m_activePanel;
    if (!panel)
        return;
    panel->Draw();
    // Drawing a list shows every item in the normal colour; the item under the mouse keeps its
    // highlight so the player sees which choice a click picks.
    if (panel->highlighted > 0 && panel->highlighted <= panel->itemCount)
        panel->Highlight(panel->highlighted - 1);
}
