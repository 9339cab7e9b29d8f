# Compiler settings shared by every target.
# No -ffast-math, and no fused multiply-add contraction: the wide formatter's
# %f and the math tables depend on exact single-precision results.
add_library(korvans_options INTERFACE)
target_compile_options(korvans_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)
# scripts/test builds with KORVANS_WERROR: a warning stops the build there,
# so none comes back. Off by default, so that a build with another compiler
# (whose warnings differ) is not stopped by it.
if(KORVANS_WERROR)
  target_compile_options(korvans_options INTERFACE -Werror)
endif()
# The usual build keeps line tables only: stack traces, perf and the
# sanitizers' reports still name files and lines, and the debug information
# the compiler writes (a third of a library batch's compile time) shrinks to
# a third. KORVANS_FULL_DEBUG_INFO brings variables and types back for gdb.
if(NOT KORVANS_FULL_DEBUG_INFO)
  target_compile_options(korvans_options INTERFACE $<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

if(KORVANS_SANITIZE)
  set(KORVANS_POOLED_ALLOCATOR OFF CACHE BOOL "" FORCE)
  target_compile_options(korvans_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(korvans_options INTERFACE -fsanitize=address,undefined)
endif()
if(KORVANS_TSAN)
  set(KORVANS_POOLED_ALLOCATOR OFF CACHE BOOL "" FORCE)
  target_compile_options(korvans_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(korvans_options INTERFACE -fsanitize=thread)
endif()
if(KORVANS_FUZZ)
  # Fuzz builds instrument the libraries for coverage; the pool would hide
  # heap errors from the sanitizer, so it is off there too.
  set(KORVANS_POOLED_ALLOCATOR OFF CACHE BOOL "" FORCE)
  target_compile_options(korvans_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(korvans_options INTERFACE -fsanitize=address,undefined)
endif()
if(KORVANS_POOLED_ALLOCATOR)
  target_compile_definitions(korvans_options INTERFACE KORVANS_POOLED_ALLOCATOR=1)
endif()

# Each library is an OBJECT library: every translation unit ends up in every
# binary that uses the library, so static registrars are never dropped.
# Sources are found by glob so that adding a file needs no CMake edit.
function(korvans_object_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PUBLIC_INCLUDES" ${ARGN})
  set(srcs)
  foreach(d IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    # A library whose subsystems are not written yet still exists as a target.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${placeholder} "// ${name} has no sources yet\n")
    set(srcs ${placeholder})
  endif()
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDES})
  target_link_libraries(${name} PUBLIC korvans_options ${ARG_DEPS})
endfunction()
