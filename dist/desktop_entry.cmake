# Run at install time (after VK_DESKTOP_SOURCE and VK_DESKTOP_BUILD, a folder
# of the build, are set):
# writes the desktop entry with Exec= the installed program's full path, so
# that a menu finds the game under any prefix, and installs it. A path with
# characters the entry's command line reserves is quoted as that format
# asks: in double quotes, with \ " ` $ escaped, then every \ doubled for the
# entry's own string escapes; a % is written twice.
set(program "${CMAKE_INSTALL_PREFIX}/games/vkgame")
string(REPLACE "%" "%%" exec "${program}")
string(REGEX MATCH "[^-A-Za-z0-9_./+,:@=%]" needs_quotes "${program}")
if(needs_quotes)
  string(REGEX REPLACE "([\\\"`$])" "\\\\\\1" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "\"${exec}\"")
endif()
file(READ "${VK_DESKTOP_SOURCE}" entry)
string(FIND "${entry}" "\nExec=vkgame\n" at)
if(at LESS 0)
  message(FATAL_ERROR "${VK_DESKTOP_SOURCE} has no line Exec=vkgame")
endif()
string(REPLACE "\nExec=vkgame\n" "\nExec=${exec}\n" entry "${entry}")
# Each destination writes its own copy: installs into two prefixes at once
# (the tests, a package being made) would otherwise write one file, and one
# of them could install it half written or with the other's Exec= line.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(written "${VK_DESKTOP_BUILD}/${destination}/vkgame.desktop")
file(WRITE "${written}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${written}")
