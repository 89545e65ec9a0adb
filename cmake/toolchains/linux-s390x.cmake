# Linux on s390x (big-endian), cross-built with Debian's g++-s390x-linux-gnu; tests run under
# qemu-s390x:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-s390x.cmake -B build/linux-s390x
set(LINUX_ARCH s390x)
set(LINUX_TRIPLE s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
