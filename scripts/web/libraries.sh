# Shared by the web scripts: which Debian source packages the browser build compiles, and where they live.
# Sources and built libraries sit in the user's cache, outside the clone, so a fresh clone reuses them.
web_cache_dir="${XDG_CACHE_HOME:-$HOME/.cache}/tidytown/web"
web_src_dir="$web_cache_dir/src"
web_source_packages=(libsdl2 freetype bullet recastnavigation sqlite3)
# The Debian releases, oldest first, whose source a package falls back to when the mirror no longer
# serves the installed version's files (Recast/Detour's bookworm tarball is missing from it).
web_fallback_suites=(trixie forky sid)

# The source version that matches the installed development package, so browser and desktop use the same code.
web_source_version() {
  local binary
  case "$1" in
    libsdl2) binary=libsdl2-dev ;;
    freetype) binary=libfreetype-dev ;;
    bullet) binary=libbullet-dev ;;
    recastnavigation) binary=librecast-dev ;;
    sqlite3) binary=libsqlite3-dev ;;
  esac
  # Binary NMUs (+bN) rebuild the same source: ${source:Version} already names the source version.
  dpkg-query -W -f='${source:Version}' "$binary" 2>/dev/null
}

# The unpacked source folder of a package: the installed version's, else the fallback release's
# (the newest one unpacked). Prints nothing when neither was fetched.
web_source_dir() {
  local dir="$web_src_dir/$1-$(web_source_version "$1")"
  if [ -f "$dir/.unpacked" ]; then
    echo "$dir"
    return
  fi
  local found
  found=$(find "$web_src_dir" -mindepth 2 -maxdepth 2 -path "$web_src_dir/$1-[0-9]*/.unpacked" 2>/dev/null \
    | sed 's|/\.unpacked$||' | sort -V | tail -n 1)
  [ -n "$found" ] && echo "$found"
  return 0
}
