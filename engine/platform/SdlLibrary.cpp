/*
 * Opens SDL2 at run time and fills a table of function pointers from one macro list, or points the
 * table at the linked functions in a browser build. Load must succeed before any table entry is
 * called. Callers reach the table through Get, which prefers a live substitute over the
 * process-wide instance.
 */
#include "engine/platform/SdlLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <cstring>
#include <utility>

namespace engine {

namespace {
SdlLibrary* g_override = nullptr;

#ifndef __EMSCRIPTEN__
// dlsym hands back an object pointer; copying its bits is the portable way to a function pointer.
template <typename Function>
bool resolve(void* handle, const char* symbol, Function& out) {
    void* address = dlsym(handle, symbol);
    if (!address) return false;
    static_assert(sizeof(out) == sizeof(address));
    std::memcpy(&out, &address, sizeof(out));
    return true;
}
#endif
}  // namespace

SdlLibrary::SdlLibrary(std::string fileName) : m_fileName(std::move(fileName)) {}

SdlLibrary& SdlLibrary::Get() {
    static SdlLibrary process;
    return g_override ? *g_override : process;
}

// Saves the override it replaces, so nested substitutes must end in reverse order for each to
// restore the right one.
SdlLibrary::Substitute::Substitute(SdlLibrary& library) : m_previous(std::exchange(g_override, &library)) {}
SdlLibrary::Substitute::~Substitute() { g_override = m_previous; }

bool SdlLibrary::Load() {
    if (m_attempted) return m_loaded;
    // Set before trying, so a failure is remembered too: later calls return false without opening
    // the library again.
    m_attempted = true;
#ifdef __EMSCRIPTEN__
#define TT_SDL_DIRECT(name) name = &::SDL_##name;
    TT_SDL_FUNCTIONS(TT_SDL_DIRECT)
#undef TT_SDL_DIRECT
    m_loaded = true;
#else
    m_handle = dlopen(m_fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_failure = "SDL2 could not be loaded (" + std::string(why ? why : m_fileName.c_str()) + ")";
        return false;
    }
    std::string missing;
#define TT_SDL_RESOLVE(name) \
    if (!resolve(m_handle, "SDL_" #name, name)) missing += (missing.empty() ? "" : ", ") + std::string("SDL_" #name);
    // The list is walked to its end even after a miss, so the failure text names all absent
    // functions at once.
    TT_SDL_FUNCTIONS(TT_SDL_RESOLVE)
#undef TT_SDL_RESOLVE
    if (!missing.empty()) {
        // An SDL2 older than the one we build against: better no window than a call into nothing.
        m_failure = "SDL2 in " + m_fileName + " lacks " + missing;
#define TT_SDL_CLEAR(name) name = nullptr;
        // Functions that did resolve would point into unmapped code after dlclose, so the whole
        // table goes back to null.
        TT_SDL_FUNCTIONS(TT_SDL_CLEAR)
#undef TT_SDL_CLEAR
        dlclose(m_handle);
        m_handle = nullptr;
        return false;
    }
    m_loaded = true;
#endif
    return true;
}

}  // namespace engine
