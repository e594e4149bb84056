# The layers of src/ as the build keeps them. Each layer is a static library that links only the
# layers below it, and the build refuses what points up in two ways:
#  - a layer compiles against an include root of its own that holds its folder and the folders of
#    the layers below it (links to the folders in src/), and nothing else: an #include of a higher
#    layer's header finds no file;
#  - a layer is linked once on its own, whole, with the layers below it (the executable
#    check_layer_<target>, built with everything else): a call into a higher layer, even one
#    declared by hand, is an undefined reference.
# Whoever links a layer sees the same root, so a consumer sees what that layer sees.
# scripts/check-layers.sh lists the same rule's breaches from the sources alone.

set(QUILOR_LAYER_CHECK_MAIN ${CMAKE_BINARY_DIR}/layer_check_main.cpp)
file(CONFIGURE OUTPUT ${QUILOR_LAYER_CHECK_MAIN}
     CONTENT "// Links one layer whole with the layers below it; running it does nothing.\nint main() { return 0; }\n")

# quilor_layer(<target> FOLDER <folder below src/> [BELOW <layer targets>...])
function(quilor_layer target)
    cmake_parse_arguments(ARG "" "FOLDER" "BELOW" ${ARGN})
    target_link_libraries(${target} PUBLIC ${ARG_BELOW})
    # Position-independent: the window module links the layers as the program does. No semantic
    # interposition: nothing is meant to replace a function of ours at run time.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)

    set(folders ${ARG_FOLDER})
    foreach(lower IN LISTS ARG_BELOW)
        get_target_property(lower_folders ${lower} QUILOR_LAYER_FOLDERS)
        list(APPEND folders ${lower_folders})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    list(SORT folders)
    set_property(TARGET ${target} PROPERTY QUILOR_LAYER_FOLDERS ${folders})

    # A changed folder list gets a root of its own, so no link of an earlier list stays behind.
    string(MD5 key "${folders}")
    string(SUBSTRING ${key} 0 8 key)
    set(root ${CMAKE_BINARY_DIR}/include_roots/${target}-${key})
    foreach(folder IN LISTS folders)
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        if(NOT IS_SYMLINK ${root}/${folder})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${root})

    add_executable(check_layer_${target} ${QUILOR_LAYER_CHECK_MAIN})
    target_link_libraries(check_layer_${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
    set_target_properties(check_layer_${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
