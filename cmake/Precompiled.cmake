# Precompiled headers: the libraries' headers that nearly every file includes (the JSON
# library, fmt, GoogleTest, Qt's widgets) take most of a file's compile time, so each kind
# of target parses them once. Only headers from outside the project: the game's own change
# too often, and a precompiled one would be read by files that do not include it.
# IDLE_PCH=OFF compiles every file from its own includes alone (to check that they are
# complete).
option(IDLE_PCH "Precompile the libraries' common headers" ON)

# GCC 12 reports bogus out-of-bounds copies inside std::string's inlined members when the
# standard headers come precompiled (never from the same files compiled without): those two
# warnings are off there, as -Wrestrict is for the same compiler.
if(IDLE_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-array-bounds -Wno-stringop-overflow)
endif()

set(IDLE_PCH_STD <algorithm> <array> <cstdint> <functional> <map> <memory> <optional>
    <string> <string_view> <utility> <vector>)
set(IDLE_PCH_CORE ${IDLE_PCH_STD} <fmt/format.h> <nlohmann/json.hpp>)
set(IDLE_PCH_QT <QHBoxLayout> <QLabel> <QPainter> <QPointer> <QPushButton> <QString>
    <QVBoxLayout> <QWidget>)

# idle_precompile(TARGET HEADER...): TARGET's files are compiled with HEADERs parsed once.
function(idle_precompile target)
  if(IDLE_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# idle_precompile_like(TARGET OTHER): TARGET uses OTHER's precompiled headers, for a small
# target for which a set of its own would cost more than it saves. GCC takes them only
# when every definition OTHER is compiled with is TARGET's too (TARGET may add its own).
function(idle_precompile_like target other)
  if(IDLE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${other})
  endif()
endfunction()
