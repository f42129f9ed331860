#include <cstdio>
#include <new>

#include "app/App.h"

int main(int argc, char** argv) {
    // Running out of memory anywhere (a huge window's buffers, a damaged file's sizes) ends the
    // run with one line and the failure status instead of an abort.
    try {
        return app::App(TT_DEFAULT_CONTENT).Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("[error] Out of memory: the game could not allocate what it needs and stops\n", stderr);
        return app::App::k_ExitFailed;
    }
}
