# Save under a file size limit, in the real window; included by this
# directory's CMakeLists.txt.
add_test(NAME e2e_file_size_limit
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e_file_size_limit.sh
        $<TARGET_FILE:keltab> ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(e2e_file_size_limit PROPERTIES TIMEOUT 60)
