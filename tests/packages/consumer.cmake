# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Runs one step of the consumer test with cmake -P:
#   install       installs the library, headers and CMake package to <work>/prefix
#   consumer      builds tests/packages/consumer against it and runs it offscreen
#   consumer_qt5  configures the consumer with Qt 5 found first; the package must refuse it
# The Designer plugin is a component of its own and is not installed here.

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

if(KR_STEP STREQUAL "install")
    file(REMOVE_RECURSE ${prefix})
    foreach(component Runtime Development)
        run(COMMAND ${CMAKE_COMMAND} --install ${KR_BUILD_DIR} --prefix ${prefix}
                --component ${component}
            RESULT result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "installing ${component} failed")
        endif()
    endforeach()
    file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
    list(SORT installed)
    string(REPLACE ";" "\n  " listing "${installed}")
    message("installed:\n  ${listing}")
    foreach(expected
            include/KRDatePicker/krdatepick.h include/KRDatePicker/krcalendar.h
            include/KRDatePicker/ui_krcalendar.h include/KRDatePicker/maskedit.h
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
    if(listing MATCHES "Designer")
        message(FATAL_ERROR "the Designer plugin belongs to its own component")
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
