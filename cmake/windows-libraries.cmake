# Debian's JUCE takes zlib, libjpeg and libpng from the system instead of its bundled copies.
# For Windows they are static mingw builds: zlib from libz-mingw-w64-dev, libjpeg and libpng
# cross-built by scripts/windows-deps.sh into HV52_MINGW_DEPS.
set(HV52_MINGW_DEPS "$ENV{HOME}/.cache/hv52-mingw-deps" CACHE PATH
    "Prefix holding the cross-built libjpeg and libpng (scripts/windows-deps.sh)")

foreach(file include/jpeglib.h include/png.h lib/libjpeg.a lib/libpng.a)
    if(NOT EXISTS "${HV52_MINGW_DEPS}/${file}")
        message(FATAL_ERROR "${HV52_MINGW_DEPS}/${file} is missing: run scripts/windows-deps.sh")
    endif()
endforeach()

# The static archive only: the import library would make the DLL depend on zlib1.dll.
find_library(HV52_MINGW_ZLIB NAMES libz.a REQUIRED)

target_include_directories(juce_graphics SYSTEM INTERFACE "${HV52_MINGW_DEPS}/include")
target_link_libraries(juce_graphics INTERFACE
    "${HV52_MINGW_DEPS}/lib/libpng.a" "${HV52_MINGW_DEPS}/lib/libjpeg.a" "${HV52_MINGW_ZLIB}")
target_link_libraries(juce_core INTERFACE "${HV52_MINGW_ZLIB}")
