# Build-time settings: unity (jumbo) builds, precompiled headers and the
# linker. See docs/build.md for the measurements behind the choices.
#
# KORVANS_UNITY  compiles the sources of each library and test binary in
#                batches of KORVANS_UNITY_BATCH_SIZE files per translation
#                unit. New files found by the source globs join a batch by
#                themselves; no CMake edit is needed.
# KORVANS_PCH    precompiles the headers nearly every file includes (the
#                standard library set, the engine's core headers, GoogleTest
#                and GoogleMock in the tests).
#
# The sanitizer build turns both off, so that every source file is compiled on
# its own and a missing include is still caught there.

option(KORVANS_UNITY "Unity builds for the libraries, tools and test binaries" ON)
option(KORVANS_PCH "Precompiled headers for the libraries, tools and test binaries" ON)
# Eight files per batch keeps enough batches per library (kengine alone has
# about ten) to fill 2 to 8 cores while most of the header parsing is shared.
set(KORVANS_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity translation unit")

# A faster linker when the compiler accepts it: each binary links every object
# of the libraries it uses, with debug information.
option(KORVANS_FAST_LINKER "Link with lld when available" ON)
if(KORVANS_FAST_LINKER AND NOT CMAKE_LINKER_TYPE)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" KORVANS_HAVE_LLD)
  if(KORVANS_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# The standard headers that most translation units include.
set(KORVANS_PCH_STD
  <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <filesystem> <functional> <limits> <memory> <mutex> <new>
  <string> <string_view> <type_traits> <utility> <vector>)
# The engine's core headers, included by most files of kengine and above.
set(KORVANS_PCH_ENGINE
  [["core/KException.h"]] [["core/KBasicString.h"]] [["core/KVector.h"]]
  [["core/KObject.h"]] [["core/LogManager.h"]] [["core/ClassPropertiesRiri.h"]])
set(KORVANS_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# korvans_fast_build(<target> [PCH <header>...] [PCH_FROM <target>]
#                    [NO_UNITY_DIRS <folder>...])
# Turns on the unity build for <target> and gives it precompiled headers:
# either its own list (PCH) or the precompiled header of another target built
# with the same flags (PCH_FROM), so that it is compiled once. Sources under a
# NO_UNITY_DIRS folder (relative to the target's source folder; later files
# included) are compiled one by one, with the precompiled header.
function(korvans_fast_build target)
  cmake_parse_arguments(ARG "" "PCH_FROM" "PCH;NO_UNITY_DIRS" ${ARGN})
  if(KORVANS_UNITY)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${KORVANS_UNITY_BATCH_SIZE})
    # GCC takes every source after the first in a batch for a header and
    # warns about test fixtures kept in an anonymous namespace.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    # With a whole batch in view, GCC 12 inlines std::u16string copies far
    # enough to report its known false bounds warnings inside the standard
    # library's own memcpy; the plain (sanitizer) build keeps both on.
    target_compile_options(${target} PRIVATE
      $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow>)
    if(ARG_NO_UNITY_DIRS)
      get_target_property(dir ${target} SOURCE_DIR)
      get_target_property(srcs ${target} SOURCES)
      set(skipped)
      foreach(src IN LISTS srcs)
        foreach(d IN LISTS ARG_NO_UNITY_DIRS)
          set(prefix "${dir}/${d}")
          cmake_path(IS_PREFIX prefix "${src}" NORMALIZE is_inside)
          if(is_inside)
            list(APPEND skipped ${src})
          endif()
        endforeach()
      endforeach()
      if(skipped)
        set_source_files_properties(${skipped} TARGET_DIRECTORY ${target}
          PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endif()
  if(KORVANS_PCH)
    if(ARG_PCH_FROM)
      target_precompile_headers(${target} REUSE_FROM ${ARG_PCH_FROM})
    elseif(ARG_PCH)
      # C++ only: a C source in the target gets no precompiled header.
      set(headers)
      foreach(h IN LISTS ARG_PCH)
        list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
      endforeach()
      target_precompile_headers(${target} PRIVATE ${headers})
    endif()
  endif()
endfunction()
