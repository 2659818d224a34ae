# Installation (cmake --install, GNUInstallDirs) and the Debian package (scripts/package, CPack).
include(GNUInstallDirs)

set(ZORB_APP_ID example.quenwick.Zorbulon)
install(TARGETS zorbulon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The standalone content server, once it is part of the build.
if(TARGET zorbulon-content)
  install(TARGETS zorbulon-content RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES data/${ZORB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${ZORB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The KWin script in KWin's package layout. The program carries the same files compiled in and
# loads a copy with the user's chords filled in; it is not enabled in KWin's own list.
install(DIRECTORY data/kwin/zorbulon DESTINATION ${CMAKE_INSTALL_DATADIR}/zorbulon/kwin)
# The GNOME Shell extension that tells Zorbulon the pointer and the chords in a Wayland session
# (enabled by the user: gnome-extensions enable zorbulon@quenwick.org).
install(DIRECTORY data/gnome-shell/zorbulon@quenwick.org
        DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions)
# Debian looks for the licences under the package's name.
set(ZORB_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/zorbulon)
install(FILES data/copyright LICENSE DESTINATION ${ZORB_DOCDIR})
install(FILES res/fonts/OFL.txt DESTINATION ${ZORB_DOCDIR} RENAME OFL-Kalam.txt)

# The shared libraries are found by dpkg-shlibdeps; what Qt loads at run time is not: the xcb
# platform plugin and the QML modules the scene imports (read from the documents, so the list
# follows the scene). Modules of our own are compiled in; only Qt's installed ones count.
set(ZORB_RUNTIME_DEPENDS qt6-qpa-plugins)
set(ZORB_QT_QML_DIR ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML})
foreach(doc ${QML_FILES})
  file(STRINGS ${doc} imports REGEX "^import +[A-Za-z]")
  foreach(line ${imports})
    string(REGEX REPLACE "^import +([A-Za-z][A-Za-z0-9.]*).*" "\\1" module "${line}")
    string(REPLACE "." "/" module_path "${module}")
    if(NOT EXISTS ${ZORB_QT_QML_DIR}/${module_path}/qmldir)
      continue()
    endif()
    string(TOLOWER "${module}" module)
    string(REPLACE "." "-" module "${module}")
    list(APPEND ZORB_RUNTIME_DEPENDS qml6-module-${module})
  endforeach()
endforeach()
if(NOT EXISTS ${ZORB_QT_QML_DIR}/QtQuick/qmldir)
  message(WARNING "Qt's QML modules are not under ${ZORB_QT_QML_DIR}: the package will not depend on them")
endif()
list(REMOVE_DUPLICATES ZORB_RUNTIME_DEPENDS)
list(SORT ZORB_RUNTIME_DEPENDS)
string(REPLACE ";" ", " ZORB_RUNTIME_DEPENDS "${ZORB_RUNTIME_DEPENDS}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorbulon)
set(CPACK_PACKAGE_VENDOR Quenwick)
set(CPACK_PACKAGE_CONTACT "Quenwick <zorbulon@quenwick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated hero that follows your mouse across the desktop")
set(CPACK_PACKAGE_DESCRIPTION "Zorbulon is a desktop companion: an animated hero lives on a
transparent, click-through overlay above your windows. It follows the mouse,
punches when you click, hangs on the cursor while you drag, falls asleep when
left alone and now and then starts a mini-game played with the cursor.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ZORB_RUNTIME_DEPENDS}")
# A transparent overlay needs a compositing manager; desktops with their own need neither.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "picom | xcompmgr")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quenwick.example/zorbulon")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
