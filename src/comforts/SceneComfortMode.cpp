#include "comforts/SceneComfortMode.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/GameDlg.h"
#include "app/GameMode.h"
#include "modes/KingdomBoard.h"
#include "modes/ModeContext.h"

namespace {

constexpr int kPartySelectBackgroundSlot = 33;  // "char_select.bmp"

bool Keep(const SDL_Surface* s, std::vector<uint8_t>& out)
{
    if (!s)
        return false;
    const auto* pixels = static_cast<const uint8_t*>(s->pixels);
    out.assign(pixels, pixels + size_t(s->pitch) * size_t(s->h));
    return true;
}

bool Same(const SDL_Surface* s, const std::vector<uint8_t>& kept)
{
    return s && kept.size() == size_t(s->pitch) * size_t(s->h) && std::memcmp(s->pixels, kept.data(), kept.size()) == 0;
}

bool Restore(SDL_Surface* s, const std::vector<uint8_t>& kept)
{
    if (!s || kept.size() != size_t(s->pitch) * size_t(s->h))
        return false;
    std::memcpy(s->pixels, kept.data(), kept.size());
    return true;
}

// The rows of an area of a surface, one after another.
std::vector<uint8_t> AreaOf(const SDL_Surface* s, const SDL_Rect& area)
{
    const size_t bpp = s->format->BytesPerPixel;
    const size_t row = size_t(area.w) * bpp;
    std::vector<uint8_t> out(row * size_t(area.h));
    const auto* pixels = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < area.h; ++y)
        std::memcpy(out.data() + row * size_t(y), pixels + size_t(s->pitch) * size_t(area.y + y) + size_t(area.x) * bpp,
                    row);
    return out;
}

// An area of a kept copy of the whole surface put back into the surface.
void RestoreArea(SDL_Surface* s, const std::vector<uint8_t>& kept, const SDL_Rect& area)
{
    const size_t bpp = s->format->BytesPerPixel;
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < area.h; ++y) {
        const size_t at = size_t(s->pitch) * size_t(area.y + y) + size_t(area.x) * bpp;
        std::memcpy(pixels + at, kept.data() + at, size_t(area.w) * bpp);
    }
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b)
{
    return SDL_HasIntersection(&a, &b) == SDL_TRUE;
}

} // namespace

SceneComfortMode::SceneComfortMode(ModeContext& context, std::unique_ptr<ModeHandler> owned, ModeHandler& scene,
                                   std::shared_ptr<const Settings> settings, const int& mode,
                                   const std::vector<int>& modeStack)
    : ModeHandler(context), m_owned(std::move(owned)), m_scene(scene), m_settings(std::move(settings)), m_mode(mode),
      m_modeStack(modeStack)
{
}

bool SceneComfortMode::Handle(int x, int y, int event)
{
    if (!m_settings->screenComforts) {
        m_frameKept = m_startKept = false;
        return m_scene.Handle(x, y, event);
    }
    const bool hidden = m_ctx.m_windowsHidden != 0;
    const auto depth = size_t(std::count(m_modeStack.begin(), m_modeStack.end(), int(Scene)));
    if (m_pushed.size() <= depth)
        m_pushed.resize(depth + 1, -1);
    if (event == Enter || event == Resume) {
        m_frameKept = false;
        StartWords(event, depth);
    }
    if (event == Cancel && !hidden)
        m_frameKept = Keep(m_ctx.m_display.BackBuffer(), m_hiddenFrame);
    const bool left = m_scene.Handle(x, y, event);
    if (left && m_mode != Scene)
        m_pushed[depth] = m_mode;
    if (event == Cancel && !hidden)
        ShowUnderBalloons();
    else if (event == Click && hidden && !m_ctx.m_windowsHidden && m_frameKept)
        GiveFrameBack();
    if (!left && m_mode == Scene)
        ShowLowerSpeakersPortraitOnly();
    return left;
}

void SceneComfortMode::StartWords(int event, size_t depth)
{
    // Their canvas is the board or the field as it stands; the menus are drawn over it. The
    // number window that waits under a troop's words stays.
    const int under = m_modeStack.empty() ? -1 : m_modeStack.back();
    const bool menuUnder = event == Enter ? under == Battle ||
                                                (under == CommandTurn && m_ctx.m_activePanel != &m_ctx.m_numberPanel)
                                          : m_pushed[depth] == CommandTurn;
    m_pushed[depth] = -1;
    if (menuUnder)
        CopySlotToBack(0);
    // The shop greets before it has drawn its screen: its words stand in the town, not on the
    // command turn's board under the menu that opened the shop.
    if (event == Enter && under == Shop && m_ctx.m_activePanel == &m_ctx.m_shopPanel)
        DrawKingdomBoard(m_ctx, true);
    // The pick that fills the party asks for its confirmation before the selection draws it
    // marked: the words stand on the selection with every pick shown.
    if (event == Enter && under == PartySelect) {
        CopySlotToBack(kPartySelectBackgroundSlot);
        m_ctx.m_characterPanel.Draw();
    }
    m_startKept = Keep(m_ctx.m_display.Slot(0), m_startCanvas) && Keep(m_ctx.m_display.BackBuffer(), m_startFrame);
    m_portraitLeft.clear();
}

void SceneComfortMode::ShowUnderBalloons()
{
    // Once the scene has drawn a picture of its own, that picture is what lies under them.
    if (!m_startKept || !Same(m_ctx.m_display.Slot(0), m_startCanvas))
        return;
    if (!Restore(m_ctx.m_display.BackBuffer(), m_startFrame))
        return;
    if (CListPanel* panel = m_ctx.m_activePanel) {
        panel->Draw();
        if (panel->highlighted > 0 && panel->highlighted <= panel->itemCount)
            panel->Highlight(panel->highlighted - 1);
    }
    m_ctx.Present();
}

void SceneComfortMode::GiveFrameBack()
{
    m_frameKept = false;
    if (Restore(m_ctx.m_display.BackBuffer(), m_hiddenFrame))
        m_ctx.Present();
}

void SceneComfortMode::ShowLowerSpeakersPortraitOnly()
{
    CMessageWindow& lower = m_ctx.m_messageWindows[0];
    CDisplay& display = m_ctx.m_display;
    SDL_Surface* back = display.BackBuffer();
    if (m_ctx.m_windowsHidden || !lower.visible || !back)
        return;
    // The portrait's cell as the game draws it, one pixel short of 220 x 280, cut to the frame.
    const SDL_Rect cell{lower.faceX, lower.faceY, CMessageWindow::kFaceCellWidth - 1, 279};
    const SDL_Rect frame{0, 0, back->w, back->h};
    SDL_Rect area;
    if (SDL_IntersectRect(&cell, &frame, &area) != SDL_TRUE)
        return;
    const std::vector<uint8_t> shown = AreaOf(back, area);
    // Nothing has been drawn there since it was last put right for this portrait (a line
    // typing on, say).
    const std::pair<int, int> face{lower.faceSet, lower.faceFrame};
    if (face == m_portraitFace && shown == m_portraitLeft)
        return;

    // What lies under it is what lies under the balloons (see ShowUnderBalloons).
    if (m_startKept && Same(display.Slot(0), m_startCanvas) &&
        m_startFrame.size() == size_t(back->pitch) * size_t(back->h)) {
        RestoreArea(back, m_startFrame, area);
    } else {
        const BitmapHeader& canvas = display.Header(0);
        const SDL_Rect picture{0, 0, canvas.width, canvas.height};
        SDL_Rect from;
        if (SDL_IntersectRect(&area, &picture, &from) == SDL_TRUE) {
            Rect rect{from.x, from.y, from.x + from.w, from.y + from.h};
            display.CopyToBackBuffer(from.x, from.y, rect, 0);
        }
    }
    lower.DrawFace();
    // A long choice list may reach into the portrait's place; it lies over it.
    if (CListPanel* panel = m_ctx.m_activePanel; panel && panel->itemCount > 0) {
        const int t = panel->tileSize;
        if (Overlap(SDL_Rect{panel->x - t, panel->y - t, panel->width + 2 * t, panel->height + 2 * t}, area)) {
            panel->Draw();
            if (panel->highlighted > 0 && panel->highlighted <= panel->itemCount)
                panel->Highlight(panel->highlighted - 1);
        }
    }
    m_portraitLeft = AreaOf(back, area);
    m_portraitFace = face;
    if (m_portraitLeft != shown)
        m_ctx.Present();
}

void InstallSceneComforts(CGameDlg& dlg, std::shared_ptr<const Settings> settings)
{
    std::unique_ptr<ModeHandler> scene = dlg.ReplaceModeHandler(Scene, nullptr);
    if (!scene)
        return;
    ModeHandler& inner = *scene;
    dlg.ReplaceModeHandler(Scene, std::make_unique<SceneComfortMode>(dlg, std::move(scene), inner, std::move(settings),
                                                                     dlg.m_mode, dlg.m_modeStack));
}
