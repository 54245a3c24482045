# Run by CPack after the staging install, before the Debian package is made: Debian keeps games
# in /usr/games, so the game moves there (its demo is still found at ../share/corvan/demo) and
# the desktop entry follows it. corvan-tool stays in /usr/bin.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(MAKE_DIRECTORY "${root}/usr/games")
file(RENAME "${root}/usr/bin/corvan" "${root}/usr/games/corvan")
set(desktop "${root}/usr/share/applications/corvan.desktop")
file(READ "${desktop}" entry)
string(REPLACE "Exec=/usr/bin/corvan" "Exec=/usr/games/corvan" entry "${entry}")
file(WRITE "${desktop}" "${entry}")
