# Installs the build into a fresh prefix given at install time (not the configured one), then
# checks that the desktop's MIME database there knows our documents and that the launcher entry
# claims only what the program opens.
# Arguments: BUILD_DIR, PREFIX, MIMECHECK (program printing a file's MIME type).
file(REMOVE_RECURSE "${PREFIX}")
file(MAKE_DIRECTORY "${PREFIX}/home")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install into ${PREFIX} failed: ${result}")
endif()

foreach(generated mime/mime.cache mime/application/x-zelvarachord-soundbank.xml
                  applications/mimeinfo.cache)
  if(NOT EXISTS "${PREFIX}/share/${generated}")
    message(FATAL_ERROR "the install did not register ${generated} under its own prefix")
  endif()
endforeach()

file(READ "${PREFIX}/share/applications/mimeinfo.cache" handlers)
if(handlers MATCHES "audio/x-soundfont|audio/x-dls")
  message(FATAL_ERROR "the launcher claims bank files it can't open:\n${handlers}")
endif()

# A document without an extension, recognised by its content alone.
set(document "${PREFIX}/Strings")
file(WRITE "${document}" "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soundbank version=\"1.6\"/>\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env
                  "XDG_DATA_DIRS=${PREFIX}/share" "XDG_DATA_HOME=${PREFIX}/home"
                  "${MIMECHECK}" "${document}"
                OUTPUT_VARIABLE type OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT type STREQUAL "application/x-zelvarachord-soundbank")
  message(FATAL_ERROR "document seen as '${type}' (${result})")
endif()
file(REMOVE_RECURSE "${PREFIX}")
