# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# Whether the Python module krdatepick (PyQt6 bindings, python/) is built: KR_BUILD_PYTHON
# is AUTO (built where Python, PyQt6 and its build tools are found), ON (they must be) or
# OFF. Qt 6 builds only: PyQt6 is built on Qt 6. Sets KR_PYTHON (TRUE when built) and, for
# python/ and tests/python, Python3_EXECUTABLE, KR_PYQT6_BINDINGS, KR_SIP_VERSION,
# KR_SIP_ABI_VERSION (the sip module ABI PyQt6 was generated for; empty when unknown),
# KR_PYQT_VERSION, KR_PYTHON_SITE_RELATIVE, KR_PYQT_UIC_PLUGIN_DIR and KR_QMAKE.

set(KR_BUILD_PYTHON AUTO CACHE STRING
    "Build the Python module krdatepick: AUTO (when PyQt6 and its build tools are found), ON or OFF")
set_property(CACHE KR_BUILD_PYTHON PROPERTY STRINGS AUTO ON OFF)
string(TOUPPER "${KR_BUILD_PYTHON}" kr_python_wanted)
if(NOT kr_python_wanted MATCHES "^(AUTO|ON|OFF)$")
    message(FATAL_ERROR "KR_BUILD_PYTHON must be AUTO, ON or OFF, not '${KR_BUILD_PYTHON}'")
endif()

set(KR_PYTHON FALSE)

# Leaves the reason the module cannot be built: fatal when it was asked for.
macro(kr_python_unavailable reason)
    if(kr_python_wanted STREQUAL "ON")
        message(FATAL_ERROR "KR_BUILD_PYTHON is ON, but ${reason}")
    endif()
    message(STATUS "Python module krdatepick not built: ${reason}")
    return()
endmacro()

if(kr_python_wanted STREQUAL "OFF")
    return()
endif()
if(NOT KR_QT_MAJOR STREQUAL "6")
    kr_python_unavailable("it needs Qt 6 (PyQt6); this build is Qt ${KR_QT_MAJOR}")
endif()
if(KR_SANITIZE OR KR_FUZZ)
    kr_python_unavailable("a sanitizer build's module cannot be loaded by a Python built without the sanitizers")
endif()

# The interpreter: the one given as Python3_EXECUTABLE, else the first python3 on PATH that
# imports PyQt6 and its build tools, else Debian's own (a python3 found first on PATH, a
# pyenv one for instance, may lack Debian's packages).
set(kr_python_probe ${CMAKE_CURRENT_LIST_DIR}/../python/probe.py)
if(Python3_EXECUTABLE)
    set(kr_python_candidates ${Python3_EXECUTABLE})
else()
    find_program(kr_python_on_path NAMES python3 NO_CACHE)
    set(kr_python_candidates ${kr_python_on_path} /usr/bin/python3)
    list(REMOVE_DUPLICATES kr_python_candidates)
endif()
set(kr_python_chosen "")
set(kr_python_missing "")
foreach(candidate IN LISTS kr_python_candidates)
    if(NOT EXISTS "${candidate}")
        continue()
    endif()
    execute_process(COMMAND "${candidate}" "${kr_python_probe}"
        RESULT_VARIABLE probe_result OUTPUT_VARIABLE probe_output ERROR_QUIET)
    if(probe_result EQUAL 0)
        set(kr_python_chosen "${candidate}")
        break()
    endif()
    string(REGEX MATCH "missing=[^\n]*" probe_missing "${probe_output}")
    string(REPLACE "missing=" "" probe_missing "${probe_missing}")
    if(NOT probe_missing)
        set(probe_missing "it does not run")
    endif()
    list(APPEND kr_python_missing "${candidate}: ${probe_missing}")
endforeach()
if(NOT kr_python_chosen)
    list(JOIN kr_python_missing "; " kr_python_missing)
    if(NOT kr_python_missing)
        set(kr_python_missing "no python3 found")
    endif()
    kr_python_unavailable("no Python with PyQt6's build tools was found (${kr_python_missing}); "
        "tools/install-deps.sh installs them, or name one with -DPython3_EXECUTABLE=...")
endif()

foreach(line IN ITEMS bindings sip_abi sip_version pyqt_version site_relative pyqt_uic_plugins)
    string(REGEX MATCH "${line}=[^\n]*" value "${probe_output}")
    string(REPLACE "${line}=" "" value "${value}")
    set(kr_probe_${line} "${value}")
endforeach()

set(Python3_EXECUTABLE "${kr_python_chosen}" CACHE FILEPATH "The Python interpreter the module krdatepick is built for")
find_package(Python3 COMPONENTS Interpreter Development.Module)
if(NOT Python3_Development.Module_FOUND)
    kr_python_unavailable("the headers of ${Python3_EXECUTABLE} were not found (python3-dev)")
endif()

# PyQt's builder asks qmake which Qt it builds for.
if(TARGET Qt6::qmake)
    get_target_property(KR_QMAKE Qt6::qmake IMPORTED_LOCATION)
endif()
if(NOT KR_QMAKE)
    find_program(KR_QMAKE NAMES qmake6 qmake HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
endif()
if(NOT KR_QMAKE)
    kr_python_unavailable("Qt 6's qmake was not found (qt6-base-dev-tools)")
endif()

set(KR_PYTHON TRUE)
set(KR_PYQT6_BINDINGS "${kr_probe_bindings}")
set(KR_SIP_VERSION "${kr_probe_sip_version}")
set(KR_SIP_ABI_VERSION "${kr_probe_sip_abi}")
set(KR_PYQT_VERSION "${kr_probe_pyqt_version}")
set(KR_PYTHON_SITE_RELATIVE "${kr_probe_site_relative}")
set(KR_PYQT_UIC_PLUGIN_DIR "${kr_probe_pyqt_uic_plugins}")
message(STATUS "Python module krdatepick: ${Python3_EXECUTABLE} (Python ${Python3_VERSION}), "
    "PyQt ${KR_PYQT_VERSION}, sip ${KR_SIP_VERSION}, sip module ABI ${KR_SIP_ABI_VERSION}")
