# cmake -DIN=<file.form> -DOUT=<file.cpp> -DNAME=<class> -P EmbedForm.cmake
# Writes a source that carries the description, so installed programs need no form files.
file(READ "${IN}" text)
get_filename_component(file "${IN}" NAME)
string(FIND "${text}" ")velmora_form\"" bad)
if(NOT bad EQUAL -1)
  message(FATAL_ERROR "${IN}: the text may not contain )velmora_form\"")
endif()
set(content "// Generated from ${file}; edit the description, not this file.
#include \"ui/FormLoader.h\"

namespace velmora_forms {
extern const ::ui::FormSource ${NAME};
const ::ui::FormSource ${NAME}{\"${NAME}\", \"${file}\", R\"velmora_form(${text})velmora_form\"};
namespace {
const ::ui::FormRegistrar registrar_${NAME}(${NAME});
}
}  // namespace velmora_forms
")
file(WRITE "${OUT}" "${content}")
