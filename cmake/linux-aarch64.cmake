# Cross build for 64-bit ARM Linux (Debian arm64); tests under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(JETZT_LINUX_TRIPLE aarch64-linux-gnu)
set(JETZT_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
