# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Runs one step of the consumer test with cmake -P:
#   install       installs the library, headers and CMake package (Qt 6) and the Designer
#                 plugin to <work>/prefix and checks that nothing was written outside it
#   consumer      builds tests/packages/consumer against it and runs it offscreen
#   library_only  configures the project with tests, demo and plugins off: Qt Widgets only
#   consumer_qt5  configures the consumer with Qt 5 found first; the package must refuse it
# The Designer plugin is a component of its own, installed last.

set(prefix ${KR_WORK_DIR}/prefix)

function(run)
    cmake_parse_arguments(ARG "" "RESULT;OUTPUT" "COMMAND" ${ARGN})
    execute_process(COMMAND ${ARG_COMMAND} RESULT_VARIABLE result
        OUTPUT_VARIABLE output ERROR_VARIABLE output)
    list(JOIN ARG_COMMAND " " shown)
    message("$ ${shown}\n${output}")
    set(${ARG_RESULT} "${result}" PARENT_SCOPE)
    set(${ARG_OUTPUT} "${output}" PARENT_SCOPE)
endfunction()

function(configure_consumer build)
    file(REMOVE_RECURSE ${build})
    run(COMMAND ${CMAKE_COMMAND} -S ${KR_CONSUMER_SOURCE} -B ${build} -G ${KR_GENERATOR}
            -DCMAKE_CXX_COMPILER=${KR_CXX_COMPILER} -DCMAKE_BUILD_TYPE=${KR_BUILD_TYPE}
            -DCMAKE_PREFIX_PATH=${prefix} ${ARGN}
        RESULT result OUTPUT output)
    set(result "${result}" PARENT_SCOPE)
    set(output "${output}" PARENT_SCOPE)
endfunction()

# Every file a component install wrote, from the manifest cmake --install leaves behind.
function(check_inside_prefix component)
    set(manifest ${KR_BUILD_DIR}/install_manifest_${component}.txt)
    if(NOT EXISTS ${manifest})
        message(FATAL_ERROR "no install manifest for ${component}")
    endif()
    file(STRINGS ${manifest} written)
    foreach(file IN LISTS written)
        string(FIND "${file}" "${prefix}/" at)
        if(NOT at EQUAL 0)
            message(FATAL_ERROR "installing ${component} wrote outside the prefix: ${file}")
        endif()
    endforeach()
endfunction()

if(KR_STEP STREQUAL "install")
    file(REMOVE_RECURSE ${prefix})
    if(KR_QT_MAJOR STREQUAL "6")
        set(components Runtime Development)
    else()
        set(components)
    endif()
    foreach(component IN LISTS components)
        run(COMMAND ${CMAKE_COMMAND} --install ${KR_BUILD_DIR} --prefix ${prefix}
                --component ${component}
            RESULT result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "installing ${component} failed")
        endif()
        check_inside_prefix(${component})
    endforeach()
    file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
    list(SORT installed)
    string(REPLACE ";" "\n  " listing "${installed}")
    message("installed:\n  ${listing}")
    if(KR_QT_MAJOR STREQUAL "6")
        foreach(expected
                include/KRDatePicker/krdatepick.h include/KRDatePicker/krcalendar.h
                include/KRDatePicker/ui_krcalendar.h include/KRDatePicker/krmaskedit.h
                include/KRDatePicker/krglobal.h)
            if(NOT EXISTS ${prefix}/${expected})
                message(FATAL_ERROR "missing from the installation: ${expected}")
            endif()
        endforeach()
        foreach(pattern "lib*/libKRDatePick4.so*" "lib*/cmake/KRDatePicker/KRDatePickerConfig.cmake"
                "lib*/cmake/KRDatePicker/KRDatePickerConfigVersion.cmake"
                "lib*/cmake/KRDatePicker/KRDatePickerTargets.cmake")
            file(GLOB_RECURSE found ${prefix}/${pattern})
            if(NOT found)
                message(FATAL_ERROR "missing from the installation: ${pattern}")
            endif()
        endforeach()
        # Only names of our own on a program's include path.
        file(GLOB headers RELATIVE ${prefix}/include/KRDatePicker ${prefix}/include/KRDatePicker/*)
        foreach(header IN LISTS headers)
            if(NOT header MATCHES "^(ui_)?kr[a-z0-9_]*\\.h$")
                message(FATAL_ERROR "installed header with a name a program may use itself: ${header}")
            endif()
        endforeach()
        if(listing MATCHES "Designer")
            message(FATAL_ERROR "the Designer plugin belongs to its own component")
        endif()
    endif()
    # The Designer plugin: below the prefix, where QT_PLUGIN_PATH=<prefix>/lib/qt<N>/plugins finds it.
    if(KR_WITH_PLUGIN)
        run(COMMAND ${CMAKE_COMMAND} --install ${KR_BUILD_DIR} --prefix ${prefix} --component Designer
            RESULT result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "installing the Designer plugin failed")
        endif()
        check_inside_prefix(Designer)
        file(GLOB_RECURSE plugin ${prefix}/lib*/qt${KR_QT_MAJOR}/plugins/designer/*.so)
        if(NOT plugin)
            message(FATAL_ERROR "the Designer plugin is not in <prefix>/lib/qt${KR_QT_MAJOR}/plugins/designer")
        endif()
    endif()

elseif(KR_STEP STREQUAL "consumer")
    set(build ${KR_WORK_DIR}/consumer)
    configure_consumer(${build})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "configuring the consumer failed")
    endif()
    run(COMMAND ${CMAKE_COMMAND} --build ${build} RESULT result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "building the consumer failed")
    endif()
    set(ENV{QT_QPA_PLATFORM} offscreen)
    run(COMMAND ${build}/consumer RESULT result OUTPUT output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the consumer failed (${result})")
    endif()
    # The picker came from the installed library, not from sources compiled in.
    if(NOT output MATCHES "libKRDatePick4\\.so" OR NOT output MATCHES "${prefix}")
        message(FATAL_ERROR "the consumer did not use the installed library")
    endif()

elseif(KR_STEP STREQUAL "library_only")
    # Tests, demo and plugin off: configure looks up Qt Widgets and nothing of Designer,
    # UiTools or Test.
    set(build ${KR_WORK_DIR}/library-only)
    file(REMOVE_RECURSE ${build})
    run(COMMAND ${CMAKE_COMMAND} -S ${KR_PROJECT_SOURCE} -B ${build} -G ${KR_GENERATOR}
            -DCMAKE_CXX_COMPILER=${KR_CXX_COMPILER} -DKR_QT_MAJOR=${KR_QT_MAJOR}
            -DKR_BUILD_TESTS=OFF -DKR_BUILD_DEMO=OFF -DKR_BUILD_PLUGINS=OFF
        RESULT result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "configuring the library alone failed")
    endif()
    file(STRINGS ${build}/CMakeCache.txt cache REGEX "^Qt${KR_QT_MAJOR}[A-Za-z]*_DIR:")
    foreach(entry IN LISTS cache)
        if(entry MATCHES "^Qt${KR_QT_MAJOR}(UiPlugin|UiTools|Designer|Test)_DIR:")
            message(FATAL_ERROR "a library-only configure looked up ${CMAKE_MATCH_1}: ${entry}")
        endif()
    endforeach()
    file(REMOVE_RECURSE ${build})
    message("library-only configure found: ${cache}")

elseif(KR_STEP STREQUAL "consumer_qt5")
    configure_consumer(${KR_WORK_DIR}/consumer-qt5 -DCONSUMER_FIND_QT5_FIRST=ON)
    if(result EQUAL 0)
        message(FATAL_ERROR "a project that found Qt 5 was accepted")
    endif()
    string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
    if(NOT flat MATCHES "is built with Qt 6[.0-9]*, but this project found Qt 5 \\(5\\.")
        message(FATAL_ERROR "the refusal did not say why")
    endif()
    message("refused as expected")

else()
    message(FATAL_ERROR "unknown step '${KR_STEP}'")
endif()
