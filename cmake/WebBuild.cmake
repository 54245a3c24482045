# The browser build (emcmake): only the game, one module from the subsystems' sources, linked
# against the libraries scripts/web-libs.sh built from Debian's sources. No tests, tools or
# benchmarks: they run natively. What differs from the desktop is in src/platform/web and the
# entry src/app/WebMain.cpp.

set(CORVAN_WEB_LIBS "${CMAKE_SOURCE_DIR}/build-web/libs" CACHE PATH "Where scripts/web-libs.sh installed the libraries")
if(NOT EXISTS ${CORVAN_WEB_LIBS}/web-libs.cmake)
  message(FATAL_ERROR "No web libraries in ${CORVAN_WEB_LIBS}: run scripts/web-libs.sh first")
endif()
include(${CORVAN_WEB_LIBS}/web-libs.cmake)

# As the desktop's build is optimised; -O3 costs compile time for no frame time that shows.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

set(web_includes)
set(web_libraries)
foreach(prefix ${CORVAN_WEB_LIB_PREFIXES})
  list(APPEND web_includes ${prefix}/include ${prefix}/include/SDL2 ${prefix}/include/freetype2)
endforeach()
# In link order, each library before the ones it needs; each prefix is named <library>-<version>.
foreach(lib SDL2_ttf harfbuzz SDL2_image freetype SDL2)
  set(found)
  foreach(prefix ${CORVAN_WEB_LIB_PREFIXES})
    get_filename_component(name ${prefix} NAME)
    if(name MATCHES "^${lib}-")
      set(found ${prefix}/lib/lib${lib}.a)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "scripts/web-libs.sh has not built ${lib}")
  endif()
  list(APPEND web_libraries ${found})
endforeach()

set(web_sources)
foreach(dir script data gfx audio battle modes overlay translation settings comforts testplay app platform
            platform/headless platform/web)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND web_sources ${found})
endforeach()
# From the desktop's SDL platform: the window, its events, gamepads, text and pictures; not
# SDL_mixer's audio nor fontconfig.
foreach(file SdlWindow SdlSubsystem SdlGamepads FontCache PngWriter Screenshot SdlWaveDecoder)
  list(APPEND web_sources ${CMAKE_SOURCE_DIR}/src/platform/sdl/${file}.cpp)
endforeach()
# What the browser does its own way (src/platform/web has the browser's side of each).
list(REMOVE_ITEM web_sources
  ${CMAKE_SOURCE_DIR}/src/app/main.cpp                # WebMain.cpp
  ${CMAKE_SOURCE_DIR}/src/app/WindowedRun.cpp         # WebMain.cpp: the browser's frame callback
  ${CMAKE_SOURCE_DIR}/src/audio/AudioOutMixer.cpp     # WebAudioOut.cpp: no synthesizer in the engine
  ${CMAKE_SOURCE_DIR}/src/platform/SynthCheck.cpp     # WebSynthCheck.cpp
  ${CMAKE_SOURCE_DIR}/src/translation/PoFile.cpp)     # WebPoFile.cpp: catalogues compiled by msgfmt

# Code page 936 as glibc converts it, by a small native program run at build time.
find_program(CORVAN_HOST_CC NAMES cc gcc clang NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(cp936_generator ${CMAKE_SOURCE_DIR}/src/platform/web/Cp936TableGen.c)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/generated/Cp936Table.inc
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CORVAN_HOST_CC} -O2 -o ${CMAKE_BINARY_DIR}/cp936-table-gen ${cp936_generator}
  COMMAND ${CMAKE_BINARY_DIR}/cp936-table-gen > ${CMAKE_BINARY_DIR}/generated/Cp936Table.inc
  DEPENDS ${cp936_generator} VERBATIM)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/web/WebIconv.cpp PROPERTIES
  OBJECT_DEPENDS ${CMAKE_BINARY_DIR}/generated/Cp936Table.inc)

add_executable(corvan ${web_sources} ${CMAKE_BINARY_DIR}/generated/Cp936Table.inc)
target_include_directories(corvan PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated ${web_includes})
target_compile_definitions(corvan PRIVATE CORVAN_VERSION="${PROJECT_VERSION}")
target_link_libraries(corvan PRIVATE ${web_libraries})
set_target_properties(corvan PROPERTIES SUFFIX ".js")
target_link_options(corvan PRIVATE
  -Wl,--wrap=iconv_open -Wl,--wrap=iconv -Wl,--wrap=iconv_close
  -sMODULARIZE=1 -sEXPORT_NAME=createCorvan -sALLOW_MEMORY_GROWTH=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=1
  -sENVIRONMENT=web,node -sFORCE_FILESYSTEM=1 -lidbfs.js -lnodefs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','NODEFS','callMain','ccall','ENV']"
  "-sEXPORTED_FUNCTIONS=['_main','_corvan_music_ended','_corvan_import_slot','_corvan_open_settings','_corvan_screenshot','_corvan_wake']")
