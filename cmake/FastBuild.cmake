# Build-time settings: unity (jumbo) builds, precompiled headers and the
# linker. See docs/build.md for the measurements behind the choices.
#
# KORVANS_UNITY  compiles the sources of each library and test binary in
#                batches of KORVANS_UNITY_BATCH_SIZE files per translation
#                unit, each batch taken from one folder (an area) in name
#                order. New files found by the source globs join a batch of
#                their own folder by themselves; no CMake edit is needed, and
#                no other area is re-batched.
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
# The readers of a header that changes often batched apart (UNITY_SPLIT_ON).
option(KORVANS_UNITY_SPLIT "Batch the readers of the headers a target names apart" ON)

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

# The regular expression of an include line naming one of the header files.
function(korvans_include_regex out_var)
  list(JOIN ARGN "|" alternatives)
  string(REPLACE "." "\\." alternatives "${alternatives}")
  set(${out_var} "#[ \t]*include[ \t]*[\"<]([^\">]*/)?(${alternatives})[\">]" PARENT_SCOPE)
endfunction()

# The include regex of the headers named and of every header under the
# folders <dirs> that reaches one of them.
function(korvans_split_reach_regex dirs out_var)
  set(names ${ARGN})
  set(headers)
  foreach(d IN LISTS dirs)
    # An empty entry (no SPLIT_ALSO_UNDER folder) would glob from the
    # file system's root.
    if(d STREQUAL "")
      continue()
    endif()
    file(GLOB_RECURSE found "${d}/*.h")
    list(APPEND headers ${found})
  endforeach()
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    korvans_include_regex(pattern ${names})
    foreach(h IN LISTS headers)
      cmake_path(GET h FILENAME name)
      list(FIND names "${name}" known)
      if(NOT known EQUAL -1)
        continue()
      endif()
      file(STRINGS "${h}" hit REGEX "${pattern}" LIMIT_COUNT 1)
      if(hit)
        list(APPEND names "${name}")
        set(changed TRUE)
      endif()
    endforeach()
  endwhile()
  korvans_include_regex(pattern ${names})
  set(${out_var} "${pattern}" PARENT_SCOPE)
endfunction()

# korvans_unity_groups_by_folder(<target> [SPLIT_ON <header>...]
#                                [SPLIT_ALSO_UNDER <folder>...])
# Puts the C++ sources of <target> into unity groups of at most
# KORVANS_UNITY_BATCH_SIZE files (0: no limit), each group holding files of
# one folder only, in name order. A file added to an area changes the batches
# of that area alone, and a clash of file-local names shows up between files
# of the same area, where it was made. Sources marked
# SKIP_UNITY_BUILD_INCLUSION (NO_UNITY_DIRS) are left out afterwards.
#
# SPLIT_ON names headers (by file name) that change often and that many but
# not all files include: within each folder, the files that reach one of them
# (directly or through a header of the target's folder, or of a SPLIT_ALSO_UNDER
# folder, that does) are batched
# apart from those that do not, so that an edit of such a header recompiles
# the batches of the files that read it, not every batch one of them happens
# to share. The reach is read from the include lines when CMake configures:
# a file that starts or stops including such a header keeps its batch until
# the next configure, which only costs time, never a wrong build.
function(korvans_unity_groups_by_folder target)
  cmake_parse_arguments(ARG "" "" "SPLIT_ON;SPLIT_ALSO_UNDER" ${ARGN})
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(srcs ${target} SOURCES)
  set(cxx)
  foreach(src IN LISTS srcs)
    if(src MATCHES "\\.(cpp|cc|cxx)$")
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE abs)
      list(APPEND cxx "${abs}")
    endif()
  endforeach()
  list(SORT cxx)
  set(readers)
  # A batch size of 0 (one unit per folder, the clash check) splits nothing.
  if(ARG_SPLIT_ON AND KORVANS_UNITY_SPLIT AND KORVANS_UNITY_BATCH_SIZE GREATER 0)
    korvans_split_reach_regex("${dir};${ARG_SPLIT_ALSO_UNDER}" pattern ${ARG_SPLIT_ON})
    foreach(src IN LISTS cxx)
      file(STRINGS "${src}" hit REGEX "${pattern}" LIMIT_COUNT 1)
      if(hit)
        list(APPEND readers "${src}")
      endif()
    endforeach()
  endif()
  set(folder_done)
  foreach(src IN LISTS cxx)
    cmake_path(GET src PARENT_PATH folder)
    list(FIND folder_done "${folder}" seen)
    if(NOT seen EQUAL -1)
      continue()
    endif()
    list(APPEND folder_done "${folder}")
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY "${dir}" OUTPUT_VARIABLE rel)
    string(MAKE_C_IDENTIFIER "${rel}" area)
    set(index 0)
    set(reader_index 0)
    foreach(other IN LISTS cxx)
      cmake_path(GET other PARENT_PATH other_folder)
      if(other_folder STREQUAL folder)
        list(FIND readers "${other}" reads)
        if(reads EQUAL -1)
          set(kind "")
          set(position ${index})
          math(EXPR index "${index} + 1")
        else()
          set(kind "r")
          set(position ${reader_index})
          math(EXPR reader_index "${reader_index} + 1")
        endif()
        if(KORVANS_UNITY_BATCH_SIZE GREATER 0)
          math(EXPR batch "${position} / ${KORVANS_UNITY_BATCH_SIZE}")
        else()
          set(batch 0)
        endif()
        set_source_files_properties(${other} TARGET_DIRECTORY ${target}
          PROPERTIES UNITY_GROUP "${area}_${kind}${batch}")
      endif()
    endforeach()
  endforeach()
endfunction()

# korvans_fast_build(<target> [PCH <header>...] [PCH_FROM <target>]
#                    [NO_UNITY_DIRS <folder>...] [UNITY_SPLIT_ON <header>...]
#                    [UNITY_SPLIT_ALSO_UNDER <folder>...])
# Turns on the unity build for <target> and gives it precompiled headers:
# either its own list (PCH) or the precompiled header of another target built
# with the same flags (PCH_FROM), so that it is compiled once. Sources under a
# NO_UNITY_DIRS folder (relative to the target's source folder; later files
# included) are compiled one by one, with the precompiled header.
# UNITY_SPLIT_ON batches the readers of those headers apart (SPLIT_ON above),
# reading the headers under UNITY_SPLIT_ALSO_UNDER folders too.
# korvans_no_false_bounds_warnings(<target>)
# GCC before 13 reports false bounds warnings inside the standard library's
# own memcpy when it inlines std::string and std::u16string copies far
# enough (a unity batch, or a source compiled with the precompiled headers):
# those three warnings are off for the target.
function(korvans_no_false_bounds_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow>)
endfunction()

function(korvans_fast_build target)
  cmake_parse_arguments(ARG "" "PCH_FROM" "PCH;NO_UNITY_DIRS;UNITY_SPLIT_ON;UNITY_SPLIT_ALSO_UNDER" ${ARGN})
  if(KORVANS_UNITY)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_MODE GROUP)
    korvans_unity_groups_by_folder(${target} SPLIT_ON ${ARG_UNITY_SPLIT_ON}
      SPLIT_ALSO_UNDER ${ARG_UNITY_SPLIT_ALSO_UNDER})
    # GCC takes every source after the first in a batch for a header and
    # warns about test fixtures kept in an anonymous namespace.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    # With a whole batch in view, GCC 12 inlines std::u16string copies far
    # enough to report its known false bounds warnings inside the standard
    # library's own memcpy; the plain (sanitizer) build keeps both on.
    korvans_no_false_bounds_warnings(${target})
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
