# The Open and Save commands driven through the real window; included by
# this directory's CMakeLists.txt.
add_test(NAME e2e_open_save
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e_open_save.sh
        $<TARGET_FILE:keltab> ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(e2e_open_save PROPERTIES TIMEOUT 90)
