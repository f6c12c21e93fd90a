# Each layer is one static library built twice: quib_<name> for the programs and
# quib_<name>_san, with AddressSanitizer and UndefinedBehaviorSanitizer, for the tests.
# Sources are the .cpp files of the layer's folders (not their subfolders) and FILES,
# less EXCLUDE.

set(QUIB_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

function(quib_layer name)
    cmake_parse_arguments(L "" "" "DIRS;FILES;EXCLUDE;DEPS" ${ARGN})
    set(sources "")
    foreach(dir ${L_DIRS})
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
        list(APPEND sources ${found})
    endforeach()
    foreach(file ${L_FILES})
        if(EXISTS ${CMAKE_SOURCE_DIR}/${file})
            list(APPEND sources ${CMAKE_SOURCE_DIR}/${file})
        endif()
    endforeach()
    foreach(file ${L_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${file})
    endforeach()
    foreach(variant "" "_san")
        set(target quib_${name}${variant})
        set(deps "")
        foreach(dep ${L_DEPS})
            if(TARGET quib_${dep}${variant})
                list(APPEND deps quib_${dep}${variant})
            else()
                list(APPEND deps ${dep})
            endif()
        endforeach()
        if(sources)
            add_library(${target} STATIC ${sources})
            target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
            target_link_libraries(${target} PUBLIC ${deps})
            if(variant STREQUAL "_san")
                target_compile_options(${target} PUBLIC ${QUIB_SANITIZE_FLAGS})
                target_link_options(${target} PUBLIC ${QUIB_SANITIZE_FLAGS})
            endif()
        else()
            add_library(${target} INTERFACE)
            target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
            target_link_libraries(${target} INTERFACE ${deps})
            if(variant STREQUAL "_san")
                target_compile_options(${target} INTERFACE ${QUIB_SANITIZE_FLAGS})
                target_link_options(${target} INTERFACE ${QUIB_SANITIZE_FLAGS})
            endif()
        endif()
    endforeach()
endfunction()

# A GoogleTest executable from the given sources, with the suite's folder on the include path
# for its shared helpers, linked against the sanitized layers, each test registered with ctest
# under the subsystem's label. Tests run headless on SDL's dummy drivers unless they say
# otherwise.
function(quib_test_executable target subsystem libs)
    add_executable(${target} ${ARGN})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${subsystem})
    target_link_libraries(${target} PRIVATE quib_testsupport ${libs} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
        QUIB_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${subsystem}/fixtures"
        QUIB_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    # Suites named *Xvfb need a real X server: they run only under their own xvfb-run test.
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        TEST_FILTER "-*Xvfb.*"
        TEST_LIST ${target}_TESTS
        PROPERTIES LABELS ${subsystem})
    # The environment is set by a script ctest runs after the discovery: a list-valued
    # property does not survive being passed through the discovery's PROPERTIES.
    set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
    file(WRITE ${environment_script}
        "if(${target}_TESTS)\n"
        "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT\n"
        "    \"SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
endfunction()

# One GoogleTest executable per subsystem: tests/<subsystem>/**/*.cpp (its folders mirror the
# layer's). A folder named in OWN_PROGRAMS becomes a program of its own, test_<subsystem>_<folder>,
# for tests that must find the process untouched by any other test.
function(quib_test_suite subsystem)
    cmake_parse_arguments(T "" "" "LIBS;OWN_PROGRAMS" ${ARGN})
    set(libs "")
    foreach(lib ${T_LIBS})
        list(APPEND libs quib_${lib}_san)
    endforeach()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${subsystem}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/fixtures/")
    foreach(own ${T_OWN_PROGRAMS})
        file(GLOB_RECURSE own_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${subsystem}/${own}/*.cpp)
        list(FILTER sources EXCLUDE REGEX "/${subsystem}/${own}/")
        quib_test_executable(test_${subsystem}_${own} ${subsystem} "${libs}" ${own_sources})
    endforeach()
    if(sources)
        quib_test_executable(test_${subsystem} ${subsystem} "${libs}" ${sources})
    endif()
endfunction()
