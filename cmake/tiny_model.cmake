# The one model file serves twice. Both copies are made when the build is configured, which a change of the file repeats.
set(tiny_model ${PROJECT_SOURCE_DIR}/models/tiny.bin.gz)

# What the program finds beside itself when it is given no -model.
configure_file(${tiny_model} ${PROJECT_BINARY_DIR}/default_model.bin.gz COPYONLY)

# What runtinynntests carries within it, in pieces, since compilers may limit the length of a string literal.
execute_process(COMMAND base64 --wrap=15000 ${tiny_model} OUTPUT_VARIABLE pieces COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "([^\n]+)\n" "    \"\\1\",\n" pieces "${pieces}")
file(CONFIGURE OUTPUT ${generated}/tiny_model_base64.h
     CONTENT "#pragma once\n\ninline constexpr const char* TINY_MODEL_BASE64_PIECES[] = {\n${pieces}};\n")
target_include_directories(quorin_diagnostics PRIVATE ${generated})
