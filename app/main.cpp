#include "engine/core/Runtime.h"
int main() { engine::Runtime r; r.RunFrames(1); return 0; }
