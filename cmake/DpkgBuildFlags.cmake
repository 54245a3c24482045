# The compiler and linker flags Debian builds its packages with (stack protector, fortified
# functions, format checks, read-only relocations bound at start), as dpkg-buildflags gives
# them. `make deb` builds with them; other builds keep their own flags, and the sanitizer
# builds never take them (fortified functions and the sanitizers' interceptors do not mix).
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
option(CORVAN_DPKG_BUILDFLAGS "Compile and link with dpkg-buildflags (what the Debian package ships)" OFF)
if(CORVAN_DPKG_BUILDFLAGS)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "CORVAN_DPKG_BUILDFLAGS needs dpkg-buildflags (package dpkg-dev)")
  endif()
  if(CORVAN_SANITIZE OR CORVAN_TSAN OR CORVAN_FUZZ)
    message(FATAL_ERROR "CORVAN_DPKG_BUILDFLAGS is for release builds, not the sanitizer ones")
  endif()
  # Every hardening feature unless the builder chose; run in the source folder, so its
  # -ffile-prefix-map maps the sources to "." and the binaries do not name this checkout.
  if(NOT DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
  endif()
  foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${DPKG_BUILDFLAGS} --get ${kind} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE dpkg_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  string(APPEND CMAKE_C_FLAGS " ${dpkg_CPPFLAGS} ${dpkg_CFLAGS}")
  string(APPEND CMAKE_CXX_FLAGS " ${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS}")
  foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${dpkg_LDFLAGS}")
  endforeach()
endif()
