#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/App.h"

int main(int argc, char** argv) {
    // Running out of memory anywhere (a huge window's buffers, a damaged file's sizes) ends the
    // run with one line and the failure status instead of an abort.
    int status = app::App::k_ExitFailed;
    try {
        status = app::App(TT_DEFAULT_CONTENT).Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("[error] Out of memory: the game could not allocate what it needs and stops\n", stderr);
    }
#if defined(__SANITIZE_ADDRESS__) || defined(__EMSCRIPTEN__)
    return status;
#else
    // The app has closed the store and written what it keeps; freeing every loaded asset one by
    // one in the static destructors would only cost the exit about a millisecond.
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}
