# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
#
# The picker and popup units (with the platform layer under them) are compiled once
# into an object library and linked into every module that holds them: the run-time
# library, each Designer plugin, the demo and the tests. Object files keep the
# resource registration code, so each module carries its own copy of the pictures.

set(KR_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)

function(kr_enable_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -pedantic)
    endif()
endfunction()

add_library(kr_components OBJECT
    ${KR_SOURCE_DIR}/platform/krglobal.h
    ${KR_SOURCE_DIR}/platform/krqtcompat.h
    ${KR_SOURCE_DIR}/platform/krdatetime.h
    ${KR_SOURCE_DIR}/platform/krdatetime.cpp
    ${KR_SOURCE_DIR}/platform/krkeys.h
    ${KR_SOURCE_DIR}/platform/krkeys.cpp
    ${KR_SOURCE_DIR}/platform/krmessage.h
    ${KR_SOURCE_DIR}/platform/krmessage.cpp
    ${KR_SOURCE_DIR}/platform/krgraphics.h
    ${KR_SOURCE_DIR}/platform/krgraphics.cpp
    ${KR_SOURCE_DIR}/platform/krmaskengine.h
    ${KR_SOURCE_DIR}/platform/krmaskengine.cpp
    ${KR_SOURCE_DIR}/platform/krmaskedit.h
    ${KR_SOURCE_DIR}/platform/krmaskedit.cpp
    ${KR_SOURCE_DIR}/platform/krgraphiccontrol.h
    ${KR_SOURCE_DIR}/platform/krgraphiccontrol.cpp
    ${KR_SOURCE_DIR}/platform/krspeedbutton.h
    ${KR_SOURCE_DIR}/platform/krspeedbutton.cpp
    ${KR_SOURCE_DIR}/platform/krform.h
    ${KR_SOURCE_DIR}/platform/krform.cpp
    ${KR_SOURCE_DIR}/calendar/krtcalendar.h
    ${KR_SOURCE_DIR}/calendar/krtcalendar.cpp
    ${KR_SOURCE_DIR}/calendar/krtcalendaraccessible.h
    ${KR_SOURCE_DIR}/calendar/krtcalendaraccessible.cpp
    ${KR_SOURCE_DIR}/platform/krimage.h
    ${KR_SOURCE_DIR}/platform/krimage.cpp
    ${KR_SOURCE_DIR}/platform/kraccessible.h
    ${KR_SOURCE_DIR}/platform/kraccessible.cpp
    ${KR_SOURCE_DIR}/picker/krdatetext.h
    ${KR_SOURCE_DIR}/picker/krdatetext.cpp
    ${KR_SOURCE_DIR}/picker/krdatepick.h
    ${KR_SOURCE_DIR}/picker/krdatepick.cpp
    ${KR_SOURCE_DIR}/picker/krdatepickaccessible.h
    ${KR_SOURCE_DIR}/picker/krdatepickaccessible.cpp
    ${KR_SOURCE_DIR}/picker/krdateitemdelegate.h
    ${KR_SOURCE_DIR}/picker/krdateitemdelegate.cpp
    ${KR_SOURCE_DIR}/picker/picker.qrc
    ${KR_SOURCE_DIR}/calendar/krcalendar.h
    ${KR_SOURCE_DIR}/calendar/krcalendar.cpp
    ${KR_SOURCE_DIR}/calendar/krcalendar.ui
    ${KR_SOURCE_DIR}/calendar/calendar.qrc
)
target_compile_definitions(kr_components PRIVATE KRDATEPICK_BUILDING)
# Set on the target itself: a program including this file need not have turned them on.
set_target_properties(kr_components PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON POSITION_INDEPENDENT_CODE ON)
# The popup's header includes the class uic generates from its form.
target_include_directories(kr_components PUBLIC
    ${KR_SOURCE_DIR}/platform ${KR_SOURCE_DIR}/picker ${KR_SOURCE_DIR}/calendar
    ${CMAKE_CURRENT_BINARY_DIR}/kr_components_autogen/include)
target_link_libraries(kr_components PUBLIC Qt::Core Qt::Gui Qt::Widgets)
# Handlers are wired with connect(); no name-based auto-connection.
set_target_properties(kr_components PROPERTIES AUTOUIC_OPTIONS "--no-autoconnection")
kr_enable_warnings(kr_components)

# Adds the component units to a module: linking an object library puts its object
# files into the module itself.
function(kr_add_components target)
    target_link_libraries(${target} PRIVATE kr_components)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
endfunction()

# The headers a program that links the run-time library includes: the two units and what
# their declarations need. All are named kr*.h, so none can shadow a program's own files.
set(KR_PUBLIC_HEADERS
    ${KR_SOURCE_DIR}/platform/krglobal.h
    ${KR_SOURCE_DIR}/platform/krqtcompat.h
    ${KR_SOURCE_DIR}/platform/krdatetime.h
    ${KR_SOURCE_DIR}/platform/krkeys.h
    ${KR_SOURCE_DIR}/platform/krmessage.h
    ${KR_SOURCE_DIR}/platform/krgraphics.h
    ${KR_SOURCE_DIR}/platform/krmaskengine.h
    ${KR_SOURCE_DIR}/platform/krmaskedit.h
    ${KR_SOURCE_DIR}/platform/krgraphiccontrol.h
    ${KR_SOURCE_DIR}/platform/krspeedbutton.h
    ${KR_SOURCE_DIR}/platform/krform.h
    ${KR_SOURCE_DIR}/calendar/krtcalendar.h
    ${KR_SOURCE_DIR}/platform/krimage.h
    ${KR_SOURCE_DIR}/picker/krdatetext.h
    ${KR_SOURCE_DIR}/picker/krdatepick.h
    ${KR_SOURCE_DIR}/picker/krdateitemdelegate.h
    ${KR_SOURCE_DIR}/calendar/krcalendar.h)
