# Run by cpack on the staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS):
# strips the programs as Debian does, without symbols and without the
# compilers' notes (.comment, .note), which no one reads at run time.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_BRIGADES_STRIP}" --remove-section=.comment
                          --remove-section=.note "${program}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip ${program}: ${status}")
  endif()
endforeach()
