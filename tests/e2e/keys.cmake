# What keys reach in the real window: nothing hidden; included by this
# directory's CMakeLists.txt.
add_test(NAME e2e_keys
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e_keys.sh
        $<TARGET_FILE:keltab> ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(e2e_keys PROPERTIES TIMEOUT 120)
