#pragma once
#include <SDL.h>

#include <string>

// Every SDL function the engine calls, by its name without the SDL_ prefix.
#define TT_SDL_FUNCTIONS(X)                                                                                 \
    X(GetError) X(free) X(SetHint) X(InitSubSystem) X(QuitSubSystem) X(WasInit) X(GetPrefPath)           \
    X(CreateWindow) X(DestroyWindow) X(GetWindowSize) X(GetWindowDisplayIndex) X(GetDisplayDPI)           \
    X(GetWindowID) X(PollEvent) X(PushEvent)                                                               \
    X(GL_SetAttribute) X(GL_CreateContext) X(GL_DeleteContext) X(GL_MakeCurrent) X(GL_GetCurrentContext) \
    X(GL_GetCurrentWindow) X(GL_SetSwapInterval) X(GL_SwapWindow) X(GL_GetDrawableSize)                   \
    X(NumHaptics) X(HapticOpen) X(HapticClose) X(HapticRumbleInit) X(HapticRumblePlay)                    \
    X(OpenAudioDevice) X(CloseAudioDevice) X(PauseAudioDevice) X(RWFromConstMem) X(LoadWAV_RW) X(FreeWAV) \
    X(NewAudioStream) X(FreeAudioStream) X(AudioStreamPut) X(AudioStreamGet) X(AudioStreamFlush)          \
    X(AudioStreamAvailable)

namespace engine {

// SDL2 opened on first need: a window, the audio device, an odd WAV. A headless run never maps
// it nor the fifty libraries it pulls in (X11, Wayland, PulseAudio and their codecs).
// The browser build links SDL statically and the table points straight at it.
// Loaded on the game thread; the functions may be called from any thread once loaded.
class SdlLibrary {
public:
    static constexpr const char* k_DefaultName = "libSDL2-2.0.so.0";

    explicit SdlLibrary(std::string fileName = k_DefaultName);
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // The process's library, or the one a live Substitute put in its place.
    static SdlLibrary& Get();

    // Puts `library` in place of the process's while it lives (tests: a missing library, or one
    // that must stay untouched).
    class Substitute {
    public:
        explicit Substitute(SdlLibrary& library);
        ~Substitute();
        Substitute(const Substitute&) = delete;
        Substitute& operator=(const Substitute&) = delete;

    private:
        SdlLibrary* m_previous;
    };

    // Opens the library on the first call; every call answers whether all functions are there.
    bool Load();
    bool Loaded() const { return m_loaded; }
    bool Attempted() const { return m_attempted; }
    // Why the load failed, as a phrase for the caller's one log line (empty when it did not).
    const std::string& Failure() const { return m_failure; }
    const std::string& FileName() const { return m_fileName; }

#define TT_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
    TT_SDL_FUNCTIONS(TT_SDL_MEMBER)
#undef TT_SDL_MEMBER

private:
    std::string m_fileName;
    std::string m_failure;
    [[maybe_unused]] void* m_handle = nullptr;  // kept open for the process (the browser build has none)
    bool m_attempted = false;
    bool m_loaded = false;
};

// The table call sites use: sdl().CreateWindow(...).
inline SdlLibrary& sdl() { return SdlLibrary::Get(); }

}  // namespace engine
