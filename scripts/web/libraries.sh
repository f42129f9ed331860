# Shared by the web scripts: which Debian source packages the browser build compiles, and where they live.
# Sources and built libraries sit in the user's cache, outside the clone, so a fresh clone reuses them.
web_cache_dir="${XDG_CACHE_HOME:-$HOME/.cache}/tidytown/web"
web_src_dir="$web_cache_dir/src"
web_source_packages=(libsdl2 libsdl2-mixer freetype bullet recastnavigation sqlite3)

# The source version that matches the installed development package, so browser and desktop use the same code.
web_source_version() {
  local binary
  case "$1" in
    libsdl2) binary=libsdl2-dev ;;
    libsdl2-mixer) binary=libsdl2-mixer-dev ;;
    freetype) binary=libfreetype-dev ;;
    bullet) binary=libbullet-dev ;;
    recastnavigation) binary=librecast-dev ;;
    sqlite3) binary=libsqlite3-dev ;;
  esac
  # Binary NMUs (+bN) rebuild the same source: strip that suffix to name the source version.
  dpkg-query -W -f='${source:Version}' "$binary" 2>/dev/null
}
