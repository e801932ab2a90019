# The release's date and time, from the first trailer line of the Debian changelog
# (packaging/changelog.in: " -- Name <address>  Mon, 21 Dec 2026 00:00:00 +0000"):
#   TALVIREN_RELEASE_DATE       YYYY-MM-DD, the manual page's and the metainfo's date
#   TALVIREN_SOURCE_DATE_EPOCH  seconds since 1970, the time of everything built
# The build's own steps (rcc's resource tree stores a time for each file, others may) run
# with SOURCE_DATE_EPOCH set to it, as a Debian package's build does, and CPack takes it
# for every time stamp in the package (packaging/): the same source gives the same bytes
# whatever the day of its build or the times of its files.
function(talviren_release_time changelog)
    file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
        message(FATAL_ERROR "${changelog}: no date in the trailer line \"${trailer}\"")
    endif()
    set(parts)
    foreach(i RANGE 1 9)
        list(APPEND parts "${CMAKE_MATCH_${i}}")
    endforeach()
    list(TRANSFORM parts REPLACE "^0([0-9])$" "\\1")
    list(POP_FRONT parts day month_name year hour minute second sign offset_hours offset_minutes)
    list(FIND months ${month_name} month)
    math(EXPR month "${month} + 1")
    # Days since 1970-01-01 of a Gregorian date, the year counted from March on.
    math(EXPR y "${year} - (12 - ${month}) / 10") # January and February: the year before
    math(EXPR era "${y} / 400")
    math(EXPR year_of_era "${y} - ${era} * 400")
    math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
    math(EXPR days "${era} * 146097 + ${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year} - 719468")
    math(EXPR epoch "${days} * 86400 + ${hour} * 3600 + ${minute} * 60 + ${second} - ${sign}1 * (${offset_hours} * 3600 + ${offset_minutes} * 60)")
    foreach(two month day)
        if(${two} LESS 10)
            set(${two} 0${${two}})
        endif()
    endforeach()
    set(TALVIREN_RELEASE_DATE "${year}-${month}-${day}" PARENT_SCOPE)
    set(TALVIREN_SOURCE_DATE_EPOCH ${epoch} PARENT_SCOPE)
endfunction()

talviren_release_time(${PROJECT_SOURCE_DIR}/packaging/changelog.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/changelog.in)
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TALVIREN_SOURCE_DATE_EPOCH}")
