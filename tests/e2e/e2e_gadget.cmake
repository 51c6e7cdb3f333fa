# The gadget's own buttons, sections and dragging driven through the real
# window; included by this directory's CMakeLists.txt.
add_test(NAME e2e_gadget
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e_gadget.sh
        $<TARGET_FILE:keltab> ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(e2e_gadget PROPERTIES TIMEOUT 120)
