# Writes OUTPUT, a C++ source defining handheldInstallation: the bytes of INPUT (a REGEDIT4 text),
# or an empty text when INPUT is empty; and handheldProgramName, NAME.
set(bytes "")
if(INPUT)
  file(READ ${INPUT} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${hex}")
endif()
file(WRITE ${OUTPUT} "// Written by the build from ${INPUT}.\nextern \"C\" const char handheldInstallation[] = {${bytes}0};\nextern \"C\" const wchar_t handheldProgramName[] = L\"${NAME}\";\n")
