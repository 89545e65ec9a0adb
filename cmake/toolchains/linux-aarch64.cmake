# Linux on arm64, cross-built with Debian's g++-aarch64-linux-gnu; tests run under qemu-aarch64:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-aarch64.cmake -B build/linux-aarch64
set(LINUX_ARCH aarch64)
set(LINUX_TRIPLE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
