#include "comforts/SceneComfortMode.h"

#include <SDL_surface.h>

#include <cstring>

#include "app/GameDlg.h"
#include "app/GameMode.h"
#include "modes/ModeContext.h"

SceneComfortMode::SceneComfortMode(ModeContext& context, std::unique_ptr<ModeHandler> owned, ModeHandler& scene,
                                   std::shared_ptr<const Settings> settings)
    : ModeHandler(context), m_owned(std::move(owned)), m_scene(scene), m_settings(std::move(settings))
{
}

bool SceneComfortMode::Handle(int x, int y, int event)
{
    if (!m_settings->screenComforts) {
        m_kept = false;
        return m_scene.Handle(x, y, event);
    }
    const bool hidden = m_ctx.m_windowsHidden != 0;
    if (event == Cancel && !hidden)
        KeepFrame();
    else if (event != Cancel && event != Click && event != Tick && event != Timer)
        m_kept = false;  // the scene moves on: the kept frame is no longer what it shows
    const bool left = m_scene.Handle(x, y, event);
    if (event == Click && hidden && !m_ctx.m_windowsHidden && m_kept)
        GiveFrameBack();
    return left;
}

void SceneComfortMode::KeepFrame()
{
    const SDL_Surface* back = m_ctx.m_display.BackBuffer();
    m_kept = back != nullptr;
    if (!m_kept)
        return;
    const auto* pixels = static_cast<const uint8_t*>(back->pixels);
    m_frame.assign(pixels, pixels + size_t(back->pitch) * size_t(back->h));
}

void SceneComfortMode::GiveFrameBack()
{
    m_kept = false;
    SDL_Surface* back = m_ctx.m_display.BackBuffer();
    if (!back || m_frame.size() != size_t(back->pitch) * size_t(back->h))
        return;
    std::memcpy(back->pixels, m_frame.data(), m_frame.size());
    m_ctx.Present();
}

void InstallSceneComforts(CGameDlg& dlg, std::shared_ptr<const Settings> settings)
{
    std::unique_ptr<ModeHandler> scene = dlg.ReplaceModeHandler(Scene, nullptr);
    if (!scene)
        return;
    ModeHandler& inner = *scene;
    dlg.ReplaceModeHandler(Scene, std::make_unique<SceneComfortMode>(dlg, std::move(scene), inner, std::move(settings)));
}
