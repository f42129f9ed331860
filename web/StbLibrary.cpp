// Debian's libstb.so carries the stb implementations on the desktop; the browser build has no
// shared libraries, so this file compiles them from the same Debian headers.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_vorbis.h>
