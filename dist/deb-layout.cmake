# Run by CPack after the staging install, before the Debian packages are made. Debian keeps
# games and their commands in /usr/games with section-6 manuals, so both programs move there
# (the game still finds its demo at ../share/corvan/demo) and the desktop entry follows. Then
# every staged file's time is clamped to the source's date, so two builds give the same bytes.
set(staging "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
# One folder per component, or the staging folder itself when packing everything in one.
file(GLOB programs LIST_DIRECTORIES false "${staging}/usr/bin/corvan" "${staging}/*/usr/bin/corvan")
foreach(program ${programs})
  get_filename_component(usr "${program}" DIRECTORY)
  get_filename_component(usr "${usr}" DIRECTORY)
  file(MAKE_DIRECTORY "${usr}/games")
  foreach(name corvan corvan-tool)
    file(RENAME "${usr}/bin/${name}" "${usr}/games/${name}")
  endforeach()
  file(REMOVE_RECURSE "${usr}/bin")
  set(desktop "${usr}/share/applications/corvan.desktop")
  file(READ "${desktop}" entry)
  string(REPLACE "Exec=/usr/bin/corvan" "Exec=/usr/games/corvan" entry "${entry}")
  file(WRITE "${desktop}" "${entry}")
endforeach()

if(CPACK_CORVAN_SOURCE_DATE_EPOCH)
  execute_process(COMMAND find "${staging}" -newermt "@${CPACK_CORVAN_SOURCE_DATE_EPOCH}"
                          -exec touch -h -d "@${CPACK_CORVAN_SOURCE_DATE_EPOCH}" {} +
                  COMMAND_ERROR_IS_FATAL ANY)
  # CPack dates the archives' own members (control files, the ar header) from it.
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_CORVAN_SOURCE_DATE_EPOCH}")
endif()
