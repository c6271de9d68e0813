# cmake -DINPUT=file.res -DOUTPUT=file.cpp -P embed_res.cmake
# Writes a C++ source defining the bytes of INPUT as
#   extern "C" const unsigned char ce_module_resources[];
#   extern "C" const unsigned long ce_module_resources_size;
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
if(size EQUAL 0)
  message(FATAL_ERROR "embed_res: ${INPUT} is empty")
endif()
# Sixteen bytes a line (CMake's regular expressions have no counted repetition).
string(REPEAT "[0-9a-f][0-9a-f]" 16 line)
string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}.tmp
  "// The program's resources, generated from zorvat.res by embed_res.cmake.\n"
  "extern \"C\" alignas(16) const unsigned char ce_module_resources[${size}] = {\n"
  "${bytes}\n};\n"
  "extern \"C\" const unsigned long ce_module_resources_size = ${size};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
