/*
 * Starts an SDL subsystem for an object's lifetime and quits it only if it started, keeping SDL's
 * per-subsystem counts balanced.
 */
#include "platform/sdl/SdlSubsystem.h"

#include <SDL.h>
#include <cstdio>

SdlSubsystem::SdlSubsystem(uint32_t flags, bool report) : m_flags(flags)
{
    m_ok = SDL_InitSubSystem(flags) == 0;
    if (!m_ok && report)
        std::fprintf(stderr, "corvan: SDL could not start (%s)\n", SDL_GetError());
}

SdlSubsystem::~SdlSubsystem()
{
    if (m_ok)
        SDL_QuitSubSystem(m_flags);
}
