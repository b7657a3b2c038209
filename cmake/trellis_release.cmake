# What makes two builds of one commit byte-identical, and names the build.
#
# TRELLIS_SOURCE_DATE_EPOCH: the time every package carries (file times in
# the zip and the MSI's cabinet, the MSI's summary times): SOURCE_DATE_EPOCH
# when the environment gives it, else the time of the commit checked out,
# else 0 outside a git checkout. TRELLIS_COMMIT: that commit, or "unknown".
# A new commit configures the tree again, so that both follow it.
find_package(Git QUIET)
set(TRELLIS_COMMIT unknown)
set(TRELLIS_SOURCE_DATE_EPOCH 0)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct:%H
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE head_status ERROR_QUIET)
  if(head_status EQUAL 0 AND head MATCHES "^([0-9]+):([0-9a-f]+)$")
    set(TRELLIS_SOURCE_DATE_EPOCH ${CMAKE_MATCH_1})
    set(TRELLIS_COMMIT ${CMAKE_MATCH_2})
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(EXISTS ${git_dir}/logs/HEAD)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
    endif()
  endif()
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(TRELLIS_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
endif()
if(NOT TRELLIS_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be seconds since 1970, not \"${TRELLIS_SOURCE_DATE_EPOCH}\"")
endif()

if(WIN32)
  # No link time in the PE headers, and no path of this checkout or of the
  # build tree in the debug information, the symbol files or any string:
  # the sources read as /trellis/app/entry_point.cpp wherever the checkout
  # is, the build tree's own files as /trellis/build/... (the later map wins
  # where both match). Absolute, so that addr2line prints them as they are.
  add_link_options(-Wl,--no-insert-timestamp)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=/trellis
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=/trellis/build)
endif()
