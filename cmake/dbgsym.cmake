# Run by CPack after it has built the packages. CPack writes the -dbgsym
# package's md5sums with the absolute paths of its staging folder, which
# dpkg and lintian refuse and which makes the package differ from one build
# folder to the next, and gives it no documentation. The package is unpacked,
# its md5sums made relative, its documentation folder linked to the
# program's (as Debian's own debug packages do: it depends on the program),
# its symbol files made plain data (0644: they are read, never run, and
# CPack keeps the executable's mode), and packed again with the file times of SOURCE_DATE_EPOCH.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym-tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)

  file(READ "${tree}/DEBIAN/md5sums" sums)
  string(REGEX REPLACE "  [^\n]*/usr/lib/debug/" "  usr/lib/debug/" sums "${sums}")
  file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")

  execute_process(COMMAND find "${tree}/usr/lib/debug" -type f -name "*.debug" -exec chmod 0644 {} +
                  COMMAND_ERROR_IS_FATAL ANY)

  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK ${CPACK_PACKAGE_NAME} "${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)

  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND find "${tree}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${tree}" "${package}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
