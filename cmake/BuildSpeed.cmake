# Build settings that cost nothing at run time: paths, linker and debug information.

# Objects name their sources relative to the repository, so two clones compile the same bytes
# (and share ccache entries); debuggers find the sources from the repository root.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
