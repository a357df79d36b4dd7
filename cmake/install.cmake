# What `cmake --install` (and `make install PREFIX=...`) puts into the prefix,
# in the places GNUInstallDirs names: the two programs in bin, their man pages
# in share/man/man1 (compressed, as Debian keeps them), and README with the
# example application in share/doc/tarvo.
include(GNUInstallDirs)

install(TARGETS tarvo yesno RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(TARVO_MAN_PAGES)
foreach(page tarvo.1 yesno.1)
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  # -n leaves the name and time out, so the same page gives the same bytes.
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page}
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/${page}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}
    VERBATIM)
  list(APPEND TARVO_MAN_PAGES ${compressed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${TARVO_MAN_PAGES})
install(FILES ${TARVO_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
