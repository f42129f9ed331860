#include "app/App.h"

int main(int argc, char** argv) { return app::App(TT_DEFAULT_CONTENT).Run(argc, argv); }
