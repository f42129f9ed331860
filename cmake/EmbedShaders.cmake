# Shaders live as GLSL files in engine/render/shaders/ and reach the renderer as string constants
# in a header generated at build time, so the binary needs no shader files next to it.
#
# Included from a CMakeLists: tt_embed_shaders(<target>) adds the generated header to the target
# and puts its folder on the include path (#include "engine/render/Shaders.h").
# Run as a script (cmake -DOUT=<header> -DSOURCES=<a;b> -P EmbedShaders.cmake): writes the header,
# one constant a file, named after it: toon.frag becomes shaders::kToonFrag.

if(CMAKE_SCRIPT_MODE_FILE)
  set(text "// Generated from engine/render/shaders/ by cmake/EmbedShaders.cmake at build time.\n#pragma once\n\nnamespace engine::shaders {\n")
  foreach(src ${SOURCES})
    get_filename_component(stem ${src} NAME_WE)
    get_filename_component(ext ${src} LAST_EXT)
    string(SUBSTRING ${ext} 1 -1 kind)
    set(name "")
    foreach(part ${stem} ${kind})
      string(SUBSTRING ${part} 0 1 first)
      string(SUBSTRING ${part} 1 -1 rest)
      string(TOUPPER ${first} first)
      string(APPEND name ${first}${rest})
    endforeach()
    file(READ ${src} body)
    if(body MATCHES "\\)glsl\"")
      message(FATAL_ERROR "${src} contains the string that ends its embedded text")
    endif()
    string(APPEND text "\ninline constexpr const char k${name}[] = R\"glsl(${body})glsl\";\n")
  endforeach()
  string(APPEND text "\n}  // namespace engine::shaders\n")
  # Written only when it changes, so an unchanged shader set rebuilds nothing.
  set(old "")
  if(EXISTS ${OUT})
    file(READ ${OUT} old)
  endif()
  if(NOT "${old}" STREQUAL "${text}")
    file(WRITE ${OUT} "${text}")
  endif()
  return()
endif()

set(TT_SHADER_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
get_filename_component(TT_SHADER_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

function(tt_embed_shaders target)
  file(GLOB sources CONFIGURE_DEPENDS ${TT_SHADER_ROOT}/engine/render/shaders/*.vert ${TT_SHADER_ROOT}/engine/render/shaders/*.frag)
  list(SORT sources)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(header ${dir}/engine/render/Shaders.h)
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DOUT=${header} "-DSOURCES=${sources}" -P ${TT_SHADER_SCRIPT}
    DEPENDS ${sources} ${TT_SHADER_SCRIPT}
    COMMENT "Embedding the shaders"
    VERBATIM)
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
