# Run at install time. The kit's headers include one another by their paths in the source tree
# ("Orvek.h", "platform/ui/View.h"); installed, they live under <prefix>/include/orvek/internal.
# Rewriting those includes to "orvek/internal/..." lets a game put only <prefix>/include on its
# include path, so that no internal header is reachable by its tree path.
#   ORVEK_INCLUDE_ROOT  the installed include folder (<prefix>/include)
file(GLOB_RECURSE headers "${ORVEK_INCLUDE_ROOT}/orvek/*.h")
foreach(header IN LISTS headers)
  file(READ "${header}" text)
  # Undo an earlier run first, so that installing twice gives the same files.
  string(REPLACE "#include \"orvek/internal/" "#include \"" text "${text}")
  string(REGEX REPLACE "#include \"([^\"]+)\"" "#include \"orvek/internal/\\1\"" text "${text}")
  file(WRITE "${header}" "${text}")
endforeach()
