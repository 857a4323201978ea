# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threading model, so std::mutex
# and std::thread exist). Used by scripts/build-windows.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HV52_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HV52_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HV52_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${HV52_MINGW_PREFIX}-windres)
set(CMAKE_AR ${HV52_MINGW_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${HV52_MINGW_PREFIX}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the mingw sysroot and from the cross-built dependency prefix
# (CMAKE_PREFIX_PATH); programs such as juceaide come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${HV52_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The plug-in DLL and test programs must run without libgcc, libstdc++ or winpthread DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
