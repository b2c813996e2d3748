# Run by cpack -G DEB on the files staged for the package (CPACK_PRE_BUILD_SCRIPTS): adds what
# only a Debian package holds, the licence in the machine-readable form and the changelog, and
# strips from the program and its window module the sections that cpack's strip leaves in and no one reads. The
# package is native (its version has no Debian revision: the project packages itself), so its
# changelog is changelog.gz, the name Debian's policy gives that of a native package.
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/share/doc/${CPACK_PACKAGE_NAME})
file(MAKE_DIRECTORY ${doc})
file(COPY_FILE ${CPACK_BRACKENFELL_PACKAGING_DIR}/copyright ${doc}/copyright)
file(COPY_FILE ${CPACK_BRACKENFELL_PACKAGING_DIR}/changelog ${doc}/changelog)
execute_process(COMMAND gzip -9nf ${doc}/changelog COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD ${doc}/copyright ${doc}/changelog.gz
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND ${CPACK_BRACKENFELL_STRIP} --remove-section=.comment --remove-section=.note
                        --strip-unneeded ${root}/bin/brackenfell
                        ${root}/${CPACK_BRACKENFELL_WINDOW_MODULE}
                COMMAND_ERROR_IS_FATAL ANY)
