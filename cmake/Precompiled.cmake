# Precompiled headers for the targets with many files that all parse the same large headers
# (GoogleTest, the standard library, Qt Widgets): each such header is parsed once per target
# instead of once per file, which takes about a third off a clean build of the tests.
#
# Only headers from outside the project go in: a file still has to include what it uses, and
# the layering rules keep seeing every project include. Off when ccache launches the compiler
# (ccache does not cache a compilation that reads a precompiled header unless told to trust it,
# and it saves more than the headers do) or with -DQUILOR_PRECOMPILED_HEADERS=OFF.
option(QUILOR_PRECOMPILED_HEADERS "Precompile the large outside headers of the targets with many files" ON)

# quilor_precompile(<target> <header>...)
function(quilor_precompile target)
    if(NOT QUILOR_PRECOMPILED_HEADERS OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
        return()
    endif()
    set(headers "")
    foreach(header IN LISTS ARGN)
        list(APPEND headers "<${header}>")
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
