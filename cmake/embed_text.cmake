# Writes the text file IN into OUT as a C++ string_view constant named NAME,
# so that a program carries its own stylesheet or script.
file(READ ${IN} text)
file(WRITE ${OUT} "// Made from ${IN} at build time; do not edit.\n"
                  "constexpr std::string_view ${NAME} = R\"embedded(${text})embedded\";\n")
