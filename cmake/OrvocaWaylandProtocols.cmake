# SPDX-License-Identifier: GPL-3.0-or-later
# Client code for Wayland protocol files, compiled into target: each XML file gives
# <name>-client-protocol.h, on the target's include path, and its interface tables.
function(orvoca_wayland_protocols target)
  find_program(ORVOCA_WAYLAND_SCANNER wayland-scanner REQUIRED)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/protocols)
  file(MAKE_DIRECTORY ${out})
  foreach(xml ${ARGN})
    get_filename_component(base ${xml} NAME_WE)
    add_custom_command(
      OUTPUT ${out}/${base}-client-protocol.h ${out}/${base}-protocol.c
      COMMAND ${ORVOCA_WAYLAND_SCANNER} client-header ${xml} ${out}/${base}-client-protocol.h
      COMMAND ${ORVOCA_WAYLAND_SCANNER} private-code ${xml} ${out}/${base}-protocol.c
      DEPENDS ${xml}
      VERBATIM)
    target_sources(${target} PRIVATE ${out}/${base}-client-protocol.h ${out}/${base}-protocol.c)
  endforeach()
  target_include_directories(${target} PRIVATE ${out})
endfunction()
