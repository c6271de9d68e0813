# Cross build for 64-bit ARM Linux (Raspberry Pi OS, the Linux phones) on a Debian machine:
# Debian's cross compiler (g++-aarch64-linux-gnu) against the arm64 libraries of multiarch
# (libsdl2-dev:arm64 and the rest, in /usr/lib/aarch64-linux-gnu). Programs found while
# configuring are this machine's (windres, cpp, gzip); libraries and headers are arm64's.
#
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake \
#     -DZORVAT_FONTBAKE=... -DZORVAT_ICONS=...   (the build-time tools of a native build)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The package's strip and the shared-library dependencies' reading (CPack) are the target's.
set(CMAKE_STRIP aarch64-linux-gnu-strip CACHE FILEPATH "The arm64 strip")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
# Multiarch keeps the arm64 libraries under the host's own prefix, in their architecture's
# folder, which CMake searches by CMAKE_LIBRARY_ARCHITECTURE: the host's folder is never looked in.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of arm64")
# What runs an arm64 program on this machine.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
