# cmake -DINPUT=<file> -DOUTPUT=<file.gz> -P gzip.cmake
# Compresses as Debian wants it (gzip -9n): best compression, and no name or
# time of the input in the header, so the same text gives the same bytes.
execute_process(COMMAND gzip -9 -n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "gzip ${INPUT}: ${status}")
endif()
