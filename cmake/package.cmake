# make package: a Debian package of the installed program, built by CPack,
# and its -dbgsym package with the debugging symbols. Its dependencies are
# read from the libraries the program actually links (dpkg-shlibdeps), plus
# the fonts the forms and printouts are drawn in.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ledgerwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ledgerwick developers")
set(CPACK_PACKAGE_CONTACT "The Ledgerwick developers <developers@ledgerwick.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "savings, retirement and loan calculators and an investment manager")
# The extended description, wrapped as Debian asks (under 80 columns); the
# summary above is its first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ledgerwick is a desktop program for private investors: calculators for
savings growth, 401(k) plans, retirement income, the capital required,
compound growth, mortgages and loans, a net worth statement and an
investment manager that keeps the buy, sell, dividend and fee records of up
to 30 funds. Every result prints (or becomes a PDF) and is charted.
.
A manual, an investing guide and sample files come with it.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LEDGERWICK_WEB_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# The symbols go into ledgerwick-dbgsym instead of being thrown away: CPack
# strips the program itself once it has taken them out (stripping before
# would leave it nothing to take).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
include(CPack)
